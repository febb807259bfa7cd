#pragma once
// What a picture shows of what blocks hold, beside what the host's draw protocol draws at each
// place: an insert drawn through the plain recording contexts draws its block's content there
// anew, each entity given the insert's transform, as the host draws a block reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbViewport.h"
#include "HostRecordingDraw.h"
#include "HostViewportDisplay.h"
#include "SvgRenderer.h"

namespace testsupport {

// A circle (its centre and radius) or a text (its position, height and string).
struct Placed {
  HostDrawPrimitive kind;
  AcGePoint3d at;
  double size;
  std::string text;
};

// The circles and texts of the records in their order, carried by the transform.
inline std::vector<Placed> circlesAndTexts(const std::vector<HostDrawRecord>& records,
                                           const AcGeMatrix3d& xform = AcGeMatrix3d()) {
  std::vector<Placed> placed;
  for (const HostDrawRecord& r : records) {
    if (r.points.empty()) continue;
    if (r.kind == HostDrawPrimitive::kCircle) placed.push_back({r.kind, xform * r.points[0], r.radius * xform.scale(), ""});
    if (r.kind == HostDrawPrimitive::kText)
      placed.push_back({r.kind, xform * r.points[0], r.height * xform.scale(), r.text});
  }
  return placed;
}

// Model space drawn entity by entity through the plain contexts, in the view of the viewport
// (model space's own view without one), carried onto the sheet where a viewport shows it.
inline std::vector<Placed> drawnByHost(AcDbDatabase& db, const AcDbViewport* viewport = nullptr) {
  HostRecordingViewportDraw viewportDraw;
  if (viewport != nullptr) hostSetViewportFrom(viewportDraw, *viewport);
  viewportDraw.drawContext.db = &db;
  HostRecordingWorldDraw worldDraw(&viewportDraw.recording());
  worldDraw.drawContext.db = &db;
  const auto* space = dynamic_cast<const AcDbBlockTableRecord*>(db.modelSpaceId().hostObject());
  EXPECT_NE(space, nullptr);
  if (space == nullptr) return {};
  for (const AcDbObjectId& id : space->hostEntityIds()) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    if (entity == nullptr) continue;
    hostDrawEntity(entity, worldDraw, &viewportDraw);
    entity->close();
  }
  return circlesAndTexts(viewportDraw.records(),
                         viewport != nullptr ? hostModelToPaperTransform(*viewport) : AcGeMatrix3d());
}

// What the renderer draws of model space: alone, or through the layout's only viewport.
inline std::vector<Placed> drawnByRenderer(AcDbDatabase& db, const char* layout = "Model") {
  SvgRenderer renderer(db);
  std::string error;
  EXPECT_TRUE(renderer.drawLayout(layout, error)) << error;
  if (renderer.viewports().empty()) return circlesAndTexts(renderer.primitives());
  EXPECT_EQ(renderer.viewports().size(), 1u);
  return circlesAndTexts(renderer.viewports().front().primitives);
}

inline void expectSamePlaces(const std::vector<Placed>& got, const std::vector<Placed>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_TRUE(got[i].at.isEqualTo(want[i].at, AcGeTol()))
        << got[i].at.x << ", " << got[i].at.y << " drawn where the host draws " << want[i].at.x << ", "
        << want[i].at.y;
    EXPECT_NEAR(got[i].size, want[i].size, 1e-9);
  }
}

}  // namespace testsupport
