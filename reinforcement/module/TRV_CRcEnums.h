#pragma once
// Enumerations shared by the reinforcement module's settings, bar marks, views, layings and
// meshes. They are namespaces, so that each subsystem can add its own enumerations to the
// same scope in its own header. All of them are held as 32-bit values; values outside the
// named ones are kept as they are. TRV_CNBEnums (units, shapes) is in TRV_CNBEnums.h.
#include <cstdint>

namespace TRV_CRcEnums {

// The line kinds of a reinforcement style, with what the drawing code applies them to.
enum LineName : std::int32_t {
  kLnBarPolyline = 0,         // bar-mark and single-bar views of view type 0 or 3
  kLnAcuteArcs = 1,           // arcs at acute angles, view type 0
  kLnBarPolylineType1 = 2,
  kLnAcuteArcsType1 = 3,
  kLnFrameWithBarMark = 4,    // text-block frame of a bar-mark view with its bar mark
  kLnCoupling = 5,
  kLnThread = 6,
  kLnNut = 7,
  kLnAdditionTextLine = 8,    // line to the text of an addition
  kLnBending = 9,             // bending-diameter additions
  kLnEndMarker = 10,
  kLnBarPolylineType2 = 11,
  kLnAcuteArcsType2 = 12,
  kLnBarPolylineType8 = 13,
  kLnCutDisplay = 14,         // cut display of single-bar views (the S1 look of old S2 layings)
  kLnSpiralDimAndSoBLines = 15,
  kLnSoBArrows = 16,
  kLnBV2MarkAndArrows = 17,
  kLnBendingSymbols = 18,
  kLnBV2Marks = 19,
  kLnOffsets = 20,            // offsets of layings and frames, S1 arrows, harp marks
  kLnFrameOther = 21,         // text-block frame of any other view
  kLnCutMarkers = 22,
  kLnArrowsAndCutMarkers = 23,
  kLnBV3AndS1Arrows = 24,
  kLnLayingLine = 25,         // laying line of set-list views
  kLnArrowToBarMark = 26,
  kLnUnused27 = 27,
  kLnUnused28 = 28,
  kNrOfLines = 29
};

// The text kinds of a reinforcement style.
enum TextName : std::int32_t {
  kTxLabel = 0,               // label with bar mark; parts the view selectors do not list
  kTxUnused1 = 1,
  kTxNrDiamType0 = 2,
  kTxUnused3 = 3,
  kTxDistance = 4,            // distance of view types 0 to 2; free text of view type 0
  kTxNrDiamType3 = 5,
  kTxUnused6 = 6,
  kTxDimType0 = 7,
  kTxUnused8 = 8,
  kTxStVarCaption = 9,
  kTxStVarTable = 10,
  kTxBending = 11,
  kTxAddition = 12,
  kTxDistanceType3 = 13,
  kTxFreeTextType3 = 14,      // and bar shape 13
  kTxFreeTextShape12 = 15,    // bar shapes 12 and 38
  kTxCount = 16,
  kTxComment = 17,
  kTxEndMarker = 18,
  kTxNrDiamType2 = 19,
  kTxDimOther = 20,
  kTxUnused21 = 21,
  kTxUnused22 = 22,
  kTxLabelNoBarMark = 23,     // and the text at the laying line under the text block
  kTxFreeTextNoBarMark = 24,
  kTxNrDiamNoBarMark = 25,
  kTxDistanceNoBarMark = 26,
  kTxCountNoBarMark = 27,
  kTxLapLength = 28,          // lap lengths and spiral dimensions
  kNrOfTexts = 29
};

// How the bars of a style are drawn; the companion application gives the values meaning.
enum DrawStyle : std::int32_t { kDsStandard = 0 };

// The kind of a laying. 4, 6 and 8 occur only in old records, which are converted when read.
enum LayingType : std::int32_t {
  kLT_BV1 = 0,
  kLT_BV2 = 1,
  kLT_BV3 = 2,
  kLT_Harp = 3,
  kLT_S1 = 5,
  kLT_S1S = 7,
  kLT_Spiral = 9,
  kUndefined = 10,
  kLT_VE = 11,
};

// How the text block of a set-of-bars view connects to its laying.
enum TBConnection : std::int32_t { kFront = 0, kMid = 1, kEnd = 2 };

// The course of a set-of-bars view's part length: a line, an arc, or a laying that is not
// linear.
enum PartLengthType : std::int32_t { kPLLine = 0, kPLArc = 1, kPLNotLinear = 2 };

}  // namespace TRV_CRcEnums

namespace TRV_CMSEnums {

// The frame round a label or the text block of a laid mesh (0 to 5).
enum FrameForm : std::int32_t {
  kFrameForm0 = 0,
  kFrameForm1 = 1,
  kFrameForm2 = 2,
  kFrameForm3 = 3,
  kFrameForm4 = 4,
  kFrameForm5 = 5
};

// How cut markers are drawn at intersections; 2 is treated specially by the cut markers.
enum Intersec : std::int32_t { kIntersec0 = 0, kIntersec1 = 1, kIntersec2 = 2 };

}  // namespace TRV_CMSEnums
