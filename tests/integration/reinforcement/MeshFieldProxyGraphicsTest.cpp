// The mesh sample as a program without our modules shows it: each mesh field by the proxy
// graphics the file carries, decoded by an independent reader (ezdxf), beside what the field
// draws when it is displayed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTableRecord.h"
#include "EzdxfAudit.h"
#include "HostReadReport.h"
#include "HostRecordingDraw.h"
#include "MeshSample.h"
#include "TRV_CAcMeshField.h"

namespace {

struct Label {
  std::string text;
  double x, y;
};
using LabelsByField = std::map<std::string, std::vector<Label>>;

std::string handleOf(const AcDbObjectId& id) {
  char buffer[17];
  id.handle().getIntoAsciiBuffer(buffer);
  return buffer;
}

// The texts every mesh field of model space draws in a display of model space, by handle.
LabelsByField drawnLabels(AcDbDatabase& db) {
  LabelsByField drawn;
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return drawn;
  AcDbBlockTableRecordIterator* walk = nullptr;
  const bool walking = model->newIterator(walk) == Acad::eOk;
  model->close();
  std::unique_ptr<AcDbBlockTableRecordIterator> it(walking ? walk : nullptr);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    if (TRV_CAcMeshField::cast(entity) != nullptr) {
      HostRecordingViewportDraw perViewport;
      HostRecordingWorldDraw world(&perViewport.recording());
      world.drawContext.db = &db;
      perViewport.drawContext.db = &db;
      hostDrawEntity(entity, world, &perViewport);
      std::vector<Label>& labels = drawn[handleOf(entity->objectId())];
      // A text without characters shows nothing, in a picture or proxy graphics.
      for (const HostDrawRecord& r : world.records())
        if (r.kind == HostDrawPrimitive::kText && !r.text.empty())
          labels.push_back({r.text, r.points[0].x, r.points[0].y});
    }
    entity->close();
  }
  return drawn;
}

// ezdxf's lines "label<TAB>handle<TAB>x<TAB>y<TAB>text", by handle.
LabelsByField recordedLabels(const std::string& output) {
  LabelsByField recorded;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("label\t", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    std::string handle, x, y, text;
    std::getline(fields, handle, '\t');
    std::getline(fields, x, '\t');
    std::getline(fields, y, '\t');
    std::getline(fields, text);
    recorded[handle].push_back({text, std::stod(x), std::stod(y)});
  }
  return recorded;
}

std::string shown(const std::vector<Label>& labels) {
  std::string text;
  for (const Label& label : labels)
    text += " \"" + label.text + "\" at (" + std::to_string(label.x) + ", " + std::to_string(label.y) + ")";
  return text;
}

// A drawing that was shown before it was saved carries in each field's proxy graphics the
// labels the field draws: its position numbers, its size lines and the lines placed below them.
// Lines are not compared: a field works out only for the screen whether the parts of its sheets
// outside it take a line of their own, so its proxy graphics draw them in the sheets' line.
TEST(MeshFieldProxyGraphics, TheMeshSampleCarriesTheLabelsItsFieldsDraw) {
  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  std::string output;
  const int status = testsupport::ezdxfAudit(
      meshSamplePath(), output,
      "from ezdxf.proxygraphic import ProxyGraphic\n"
      "for e in doc.modelspace():\n"
      "    if e.dxftype() != 'TRV_B_REINFORCEMENT_MESH': continue\n"
      "    for v in ProxyGraphic(e.proxy_graphic, doc).virtual_entities():\n"
      "        if v.dxftype() == 'TEXT':\n"
      "            print('label', e.dxf.handle, repr(v.dxf.insert.x), repr(v.dxf.insert.y), v.dxf.text, sep='\\t')\n");
  ASSERT_EQ(status, 0) << output;
  const LabelsByField recorded = recordedLabels(output);

  HostReadReport report;
  std::unique_ptr<AcDbDatabase> db = readMeshSample(report);
  ASSERT_NE(db, nullptr) << report.text();
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  LabelsByField drawn = drawnLabels(*db);
  acdbHostApplicationServices()->setWorkingDatabase(previous);
  ASSERT_EQ(drawn.size(), 7u);

  for (auto& [handle, labels] : drawn) {
    SCOPED_TRACE("mesh field " + handle);
    const auto found = recorded.find(handle);
    std::vector<Label> left = found != recorded.end() ? found->second : std::vector<Label>();
    std::vector<Label> missing;
    for (const Label& label : labels) {
      auto same = left.begin();
      while (same != left.end() && !(same->text == label.text && std::fabs(same->x - label.x) < 1e-3 &&
                                     std::fabs(same->y - label.y) < 1e-3))
        ++same;
      if (same == left.end())
        missing.push_back(label);
      else
        left.erase(same);
    }
    EXPECT_TRUE(missing.empty() && left.empty()) << "drawn, not recorded:" << shown(missing)
                                                  << "\nrecorded, not drawn:" << shown(left);
  }
}

}  // namespace
