#pragma once
// What a paper-space layout adds to the document: model space as seen through its viewports.
#include <set>
#include <string>
#include <vector>

#include "SvgRenderer.h"
#include "SvgPrimitives.h"
#include "SvgWriter.h"

namespace host::svg {

struct ViewportPictures {
  std::string defs;      // one clip path per picture
  std::string pictures;  // one group per picture, clipped to its viewport
};

// The pictures that show anything; what each shows within its rectangle widens bounds.
ViewportPictures viewportPictures(const std::vector<SvgRenderer::ViewportPicture>& pictures, DocumentStyle& style,
                                  Bounds& bounds);

}  // namespace host::svg
