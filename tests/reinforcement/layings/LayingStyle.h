#pragma once
// A laying style for the drawing tests of groups of bars: each style line given is coloured
// 100 + its number and as long as given in drawing units, so that what is drawn tells its
// line; filed under "LAYINGS" of the drawing's named objects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "TRV_CRcStyle.h"
#include "trv_setupaccess.h"

inline AcDbObjectId addLayingStyle(AcDbDatabase* db, std::initializer_list<std::pair<int, double>> sizes) {
  auto* style = new TRV_CRcStyle();
  const double toDrawing = trv_getDwgScaleFromSetup(db) / 50.0;
  for (const auto& [kind, size] : sizes) {
    TRV_CStyleLine line = style->getRcLine(kind);
    line.m_Color = static_cast<Adesk::Int16>(100 + kind);
    line.m_Length = size / toDrawing;
    style->setRcLine(kind, line);
  }
  AcDbObjectId id;
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  if (named == nullptr) {
    delete style;
    return id;
  }
  EXPECT_EQ(named->setAt("LAYINGS", style, id), Acad::eOk);
  named->close();
  style->close();
  return id;
}
