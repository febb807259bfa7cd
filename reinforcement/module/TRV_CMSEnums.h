#pragma once
// The line and text kinds of a mesh style. Mesh views 0 to 3 are those of a mesh field;
// view 4 is a mesh shown inside a bar-mark view. The frame form and the intersection mode
// (shared with the reinforcement style) are in TRV_CRcEnums.h, in the same namespace.
#include <cstdint>

#include "TRV_CRcEnums.h"

namespace TRV_CMSEnums {

enum LineName : std::int32_t {
  kLnMesh0 = 0,            // mesh lines, view 0
  kLnDiag0 = 1,            // mesh diagonals, view 0; excess parts of a field
  kLnLapLength0 = 2,       // lap-length lines, view 0
  kLnFrame0 = 3,           // label frames, view 0
  kLnSingleBars = 4,       // single bars of laid meshes and drawing meshes
  kLnDrawingMeshDim = 5,   // dimension lines of drawing meshes
  kLnExcess0 = 6,          // excess parts, view 0
  kLnFieldOutline = 7,     // outline of a mesh field and its holes
  kLnMesh1 = 8,
  kLnDiag1 = 9,
  kLnLapLength1 = 10,
  kLnFrame1 = 11,
  kLnExcess1 = 12,
  kLnMesh2 = 13,
  kLnDiag2 = 14,
  kLnSectionArrow = 15,    // half the length is the arrow size
  kLnFrame2 = 16,
  kLnPolylineType1 = 17,   // view objects of view type 1 without a reinforcement style
  kLnPolylineOther = 18,   // view types 0, 2 and 3 without a reinforcement style
  kLnFrame4 = 19,
  kLnBendingAddition = 20,
  kLnEndMarker = 21,       // of a bar-mark view
  kLnFrame3 = 22,
  kLnTextBlockArrow = 23,  // from a mesh text block to the laid meshes it labels
  kLnCutMarker = 24,
  kNrOfLines = 25
};

enum TextName : std::int32_t {
  kTxPos0 = 0,
  kTxMult0 = 1,
  kTxText0 = 2,
  kTxType0 = 3,
  kTxSize0 = 4,
  kTxLapLength0 = 5,
  kTxLapLengthFlag0 = 6,
  kTxDrawingMeshDim = 7,
  kTxPos1 = 8,
  kTxMult1 = 9,
  kTxText1 = 10,
  kTxType1 = 11,
  kTxSize1 = 12,
  kTxLapLength1 = 13,
  kTxLapLengthFlag1 = 14,
  kTxPos2 = 15,
  kTxMult2 = 16,
  kTxText2 = 17,
  kTxType2 = 18,
  kTxSize2 = 19,
  kTxLapLength2 = 20,      // with or without the flag
  kTxLayDir = 21,
  kTxPos4 = 22,
  kTxText4 = 23,
  kTxType4 = 24,
  kTxSize4 = 25,
  kTxStirrupBend = 26,
  kTxBarMarkDim = 27,
  kTxBendingDiam = 28,
  kTxEndMarker = 29,
  kTxPos3 = 30,
  kTxMult3 = 31,
  kTxText3 = 32,
  kTxType3 = 33,
  kTxSize3 = 34,
  kNrOfTexts = 35
};

}  // namespace TRV_CMSEnums
