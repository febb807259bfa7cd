#pragma once
// The pieces of a cross-slope band's diagram, laid out once and then drawn (display, proxy
// graphics) or built as host entities (explode), so that both show the same layout.
#include <vector>

#include "AcGePoint3d.h"
#include "CString.h"

// The band line of each side through its points, and the zero line.
struct TRV_QnbLines {
  std::vector<AcGePoint3d> left;
  std::vector<AcGePoint3d> right;
  // Only when some point was drawn.
  bool hasZeroLine = false;
  AcGePoint3d zeroStart;
  AcGePoint3d zeroEnd;
};

struct TRV_QnbText {
  AcGePoint3d position;
  CString text;
};

struct TRV_QnbSegment {
  AcGePoint3d from;
  AcGePoint3d to;
};

// The station table (texts reading downwards) and the labels and legend left of the diagram
// (texts reading to the right).
struct TRV_QnbTable {
  double height = 0.0;
  // Per station: its text, the left value and, while the right side has entries, the right value.
  std::vector<TRV_QnbText> column;
  TRV_QnbSegment rows[4];
  TRV_QnbSegment firstStation;
  TRV_QnbSegment border;
  TRV_QnbText maxText, minText, zeroText, name, leftLabel, rightLabel;
  TRV_QnbSegment leftLegend;
  TRV_QnbSegment rightLegend;
};
