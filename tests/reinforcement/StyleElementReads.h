#pragma once
// Reads of a style element (line or text record) from both filers, for the elements' tests.
#include <gtest/gtest.h>

#include <utility>

#include "CString.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"

// The element read from the DWG and from the DXF record into copies of `before`, without a
// linetype or text-style table; each read must succeed and take its whole record.
template <class Element>
std::pair<Element, Element> readFromBothFilers(const Element& before, HostDwgItemFiler& dwg,
                                               HostDxfItemFiler& dxf, long version) {
  Element fromDwg = before;
  Element fromDxf = before;
  CString lastMissing;
  int repeat = 0;
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, version, nullptr, "x", lastMissing, repeat), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, version), Acad::eOk);
  EXPECT_TRUE(dxf.atEOF());
  return {fromDwg, fromDxf};
}
