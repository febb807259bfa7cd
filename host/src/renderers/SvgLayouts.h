#pragma once
// What a paper-space layout adds to the document: model space as seen through its viewports.
#include <set>
#include <string>
#include <vector>

#include "SvgRenderer.h"
#include "SvgPrimitives.h"
#include "SvgWriter.h"

class AcDbDatabase;

namespace host::svg {

// TILEMODE as the host has it while it shows a space, restored when the scope ends: 0 while a
// layout's sheet is shown (the layout is current), 1 for model space. Objects read it to tell
// whether they draw through a viewport of the layout (texts readable under its twist, sizes
// on paper).
class ShownSpace {
 public:
  ShownSpace(AcDbDatabase& db, bool paperSpace);
  ~ShownSpace();
  ShownSpace(const ShownSpace&) = delete;
  ShownSpace& operator=(const ShownSpace&) = delete;

 private:
  AcDbDatabase& m_db;
  bool m_tilemode;
};

struct ViewportPictures {
  std::string defs;      // one clip path per picture
  std::string pictures;  // one group per picture, clipped to its viewport
};

// The pictures that show anything; what each shows within its rectangle widens bounds.
ViewportPictures viewportPictures(const std::vector<SvgRenderer::ViewportPicture>& pictures, DocumentStyle& style,
                                  Bounds& bounds);

}  // namespace host::svg
