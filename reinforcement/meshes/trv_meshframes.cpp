/*
 * Builds the closed outline that surrounds a label text and draws it. frameOf works out the
 * vertices round the origin from the half sizes and the gap, and drawFrame copies them into the
 * caller's polyline, turns it, moves it to the centre and draws it. The returned point comes
 * straight from frameOf and does not go through the two transforms, so a caller who needs it in
 * the drawing has to apply them itself.
 */
#include "trv_meshframes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "TRV_CRcParam.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"

namespace {

// Rounded corners use this bulge, a little short of tan(pi/8).
constexpr double kCornerBulge = 0.4142;

struct Vertex {
  double x;
  double y;
  double bulge = 0.0;
};

// Without a parameter object the newer alignment applies, as if the setting were 0.
bool oldTextBlockAlignment() {
  const TRV_CRcParam* param = TRV_CRcParam::instance();
  return param != nullptr && param->getOldTBAlign() != 0;
}

// The vertices of a form and its reference point; false for a form that has none.
bool frameOf(TRV_CMSEnums::FrameForm form, double w, double h, double g, std::vector<Vertex>& vertices,
             AcGePoint3d& reference) {
  const double x = w / 2;
  const double y = h / 2;
  switch (form) {
    case TRV_CMSEnums::kFrameForm0:
      vertices = {{-x - g, -y - g}, {x + g, -y - g}, {x + g, y + g}, {-x - g, y + g}};
      reference.set(x + g, y + g, 0.0);
      return true;
    case TRV_CMSEnums::kFrameForm1:
      vertices = {{-x - g, -y}, {-x, -y - g}, {x, -y - g}, {x + g, -y}, {x + g, y}, {x, y + g}, {-x, y + g}, {-x - g, y}};
      reference.set(x, y, 0.0);
      return true;
    case TRV_CMSEnums::kFrameForm2:
      // A hexagon with its tips on the X axis. For w = 4, h = 2, g = 1 the flat sides run from -2
      // to 2 at height 2 and -2, and the tips lie at 3.5 and -3.5.
      vertices = {{-x, -(y + g)}, {x, -(y + g)}, {x + y + g / 2, 0}, {x, y + g}, {-x, y + g}, {-(x + y + g / 2), 0}};
      reference.set(x, y + g, 0.0);
      return true;
    case TRV_CMSEnums::kFrameForm3:
    case TRV_CMSEnums::kFrameForm5: {
      const bool old = oldTextBlockAlignment();
      // Equal width and height give a circle: two vertices whose bulge of 1 makes each segment a
      // half circle.
      if (gl_equal(w, h, GL_EPS)) {
        const double r = old ? x + g : x + 1.5 * g;
        vertices = {{r, 0, 1.0}, {-r, 0, 1.0}};
        reference.set(r, r, 0.0);
        return true;
      }
      // The end arcs have radius y + g. The old form puts them so that they pass x + g at the
      // height of the text's corners; the other form lets them reach x + 2g on the axis. For w =
      // 6, h = 2, g = 1 the straight part ends at about 2.27 or at 3.
      const double a = old ? x + g - std::sqrt((g + h) * g) : x + g - y;
      vertices = {{-a, -(y + g)}, {a, -(y + g), 1.0}, {a, y + g}, {-a, y + g, 1.0}};
      reference.set(a, y + g, 0.0);
      return true;
    }
    case TRV_CMSEnums::kFrameForm4:
      // The vertices run counterclockwise, so a positive bulge on the four corner segments bows
      // outwards.
      vertices = {{-x, -y - g},          {x, -y - g, kCornerBulge}, {x + g, -y}, {x + g, y, kCornerBulge},
                  {x, y + g},            {-x, y + g, kCornerBulge}, {-x - g, y}, {-x - g, -y, kCornerBulge}};
      reference.set(x, y, 0.0);
      return true;
  }
  return false;
}

}  // namespace

AcGePoint3d drawFrame(AcGiCommonDraw* draw, const AcGeVector3d& /*normal*/, const AcGePoint3d& centre,
                      const AcGePoint2d& size, double gap, const AcGeMatrix3d& system,
                      const TRV_CMSEnums::FrameForm& form, AcDbPolyline& outline) {
  std::vector<Vertex> vertices;
  AcGePoint3d reference;
  if (!frameOf(form, size.x, size.y, gap, vertices, reference)) return AcGePoint3d::kOrigin;
  outline.reset(Adesk::kFalse, 0);
  outline.setClosed(Adesk::kTrue);
  for (unsigned int i = 0; i < vertices.size(); ++i)
    outline.addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), 0.0, -1.0, -1.0);
  // A bulge belongs to the segment that starts at its vertex, and it is set once the vertices are
  // all in place.
  for (unsigned int i = 0; i < vertices.size(); ++i)
    if (vertices[i].bulge != 0.0) outline.setBulgeAt(i, vertices[i].bulge);
  // The turn comes first, while the frame is still centred on the origin; after the move it would
  // swing the frame round the world origin.
  outline.transformBy(system);
  outline.transformBy(AcGeMatrix3d::translation(centre.asVector()));
  if (form != TRV_CMSEnums::kFrameForm5) trv_CommonDrawPline(draw, outline, -1);
  return reference;
}
