#pragma once
// Enumerations shared by the bar marks, bar views, layings, meshes and the settings. All of
// them are filed as 32-bit values; enumerator names the files do not need are left out.
#include <cstdint>

struct TRV_CNBEnums {
  // Length unit of a drawing style.
  enum Units : std::int32_t { kMeter = 0, kMillimeter = 1, kInch = 2, kCentimeter = 3 };

  // Whether an object lies in a block definition.
  enum KindOfBlock : std::int32_t { kNoBlock = 0, kStdBlock = 1 };

  // Catalogue mesh, list mesh, or a mesh stored as single bars.
  enum KindOfMesh : std::int32_t { kStandardMesh = 0, kListMesh = 1, kDrawingMesh = 2 };

  // Bending-shape form, 0 to 40 (the catalogue gives the names).
  enum ShapeForm : std::int32_t {};
};
