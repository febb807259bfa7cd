#pragma once
// Reads of a value record from both filers, for the bar marks' value-record tests: each read
// must succeed and take its whole record. `args` come before the version (the owner of
// extract additions).
#include <gtest/gtest.h>

#include <vector>

#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "RecordItems.h"

template <class Record, class... Args>
void readBoth(HostDwgItemFiler& dwg, HostDxfItemFiler& dxf, long version, Record& fromDwg, Record& fromDxf,
              Args... args) {
  EXPECT_EQ(fromDwg.dwgInFields(&dwg, args..., version), Acad::eOk);
  EXPECT_EQ(fromDxf.dxfInFields(&dxf, args..., version), Acad::eOk);
  EXPECT_TRUE(dwg.atEnd());
  EXPECT_TRUE(dxf.atEOF());
}

// The same from a list of items written in both formats.
template <class Record, class... Args>
void readBothFromItems(const std::vector<recorditems::Item>& items, long version, Record& fromDwg, Record& fromDxf,
                       Args... args) {
  HostDwgItemFiler dwg;
  recorditems::writeItems(dwg, items);
  HostDxfItemFiler dxf;
  recorditems::writeItems(dxf, items);
  readBoth(dwg, dxf, version, fromDwg, fromDxf, args...);
}
