#pragma once
// Enumerations shared by the bar marks, bar views, layings, meshes and the settings. All of
// them are filed as 32-bit values; enumerator names the files do not need are left out.
#include <cstdint>

struct TRV_CNBEnums {
  // Length unit of a drawing style.
  enum Units : std::int32_t { kMeter = 0, kMillimeter = 1, kInch = 2, kCentimeter = 3 };

  // Whether an object lies in a block definition.
  enum KindOfBlock : std::int32_t { kNoBlock = 0, kStdBlock = 1 };

  // How a mesh field is shown: 0 and 1 in plan, 2 edge-on, kMPOS a position mark for the
  // whole field, 4 the old stirrup form.
  enum MeshView : std::int32_t { kMPOS = 3 };

  // Which edge a side view (mesh view 2) shows the field along: 0 its length, 1 its width;
  // 2 asks for neither (a section seen along the normal).
  enum SideView : std::int32_t {};

  // Corners 0 to 3 of a laid mesh (0 the insert point, 1 along its length, 2 along its
  // width, 3 opposite); 4 to 7 name the anchors of lap-length texts beside an edge.
  enum CornerPT : std::int32_t {};

  // What the label block of a laid mesh or mesh row shows; kUndefined until it is decided.
  enum MBView : std::int32_t { kPosTypeSize = 0, kPosType = 1, kOnlyPos = 2, kUndefined = 3 };

  // Catalogue mesh, list mesh, or a mesh stored as single bars.
  enum KindOfMesh : std::int32_t { kStandardMesh = 0, kListMesh = 1, kDrawingMesh = 2 };

  // Bending-shape form, 0 to 40 (the catalogue gives the names); the other forms go by
  // number.
  enum ShapeForm : std::int32_t { kD3 = 15, kD3a = 16 };

  // Kind of hook at one end of a bar.
  enum HookType : std::int32_t { kNoHook = 0, kStdHook = 1, kAngleHook = 2, kB3Parallel = 3, k180Hook = 4 };
};
