#pragma once
// The fixture of the positioning tests: a working drawing with its setup (1000 drawing units
// per metre, scale 1, so one paper millimetre is one unit), its style dictionary holding
// "Standard", and helpers that add symbols to model space.
#include <gtest/gtest.h>

#include "AcDbDictionary.h"
#include "DrawingEntities.h"
#include "ElevationFixture.h"
#include "TRVCPositioningStyle.h"
#include "TRV_CPosArea.h"
#include "TRV_CPosLine.h"
#include "TRV_CPosSingle.h"
#include "TRV_CPosSymbol.h"
#include "TRV_CPosSymbol2ARX.h"
#include "trv_positioningstyles.h"

class PositioningFixture : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CObjSetup::rxInit();
    TRVCPositioningStyle::rxInit();
    TRV_CPosSymbol::rxInit();
    TRV_CPosSingle::rxInit();
    TRV_CPosLine::rxInit();
    TRV_CPosArea::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
    trv_setupDictId(m_db);
    trv_setScaleFacToSetup(1000.0, m_db);
    trv_setDwgScaleToSetup(1.0, m_db);
    m_Standard = addStyle(m_db, "Standard");
  }

  // A style of the name in db's style dictionary.
  static AcDbObjectId addStyle(AcDbDatabase* db, const char* name,
                               TRVCPositioningStyle::Shape shape = TRVCPositioningStyle::kCircle) {
    AcDbObjectId dictId;
    EXPECT_EQ(getPositioningDictionary(db, dictId), Acad::eOk);
    Opened<AcDbDictionary> dict(dictId, AcDb::kForWrite);
    auto* style = new TRVCPositioningStyle();
    style->put_Shape(shape);
    AcDbObjectId id;
    EXPECT_EQ(dict->setAt(name, style, id), Acad::eOk);
    style->close();
    return id;
  }

  template <class Symbol = TRV_CPosSymbol>
  AcDbObjectId addSymbol(Symbol* symbol, const char* label = "12", AcDbObjectId style = {}) {
    symbol->put_strLabel(label);
    symbol->put_PosDictId(style.isNull() ? m_Standard : style);
    return testsupport::appendEntityId(m_db->modelSpaceId(), symbol);
  }

  AcDbObjectId m_Standard;
};

// The companion's interface: a current viewport, grip points and an explode that answer as set.
class PosCompanion : public TRV_CPosSymbol2ARX {
 public:
  PosCompanion() { TRV_CPosSymbol::setProtExt(this); }
  ~PosCompanion() override { TRV_CPosSymbol::setProtExt(nullptr); }
  void initStyleDefaults(TRVCPositioningStyle* style, int) override { style->put_ThLabel(defaultHeight); }
  Acad::ErrorStatus getGripStretchPoints(const AcDbEntity*, AcGePoint3dArray& points, int mode) override {
    for (int i = 0; i < ownPoints; ++i) points.append(AcGePoint3d(mode, i, 0));
    return Acad::eOk;
  }
  Acad::ErrorStatus addGripPoints(const AcDbEntity*, AcDbGripDataPtrArray&, double, int, const AcGeVector3d&,
                                  int) override {
    ++addedGrips;
    return Acad::eOk;
  }
  AcDbObjectId getCurViewportId() override { return viewport; }
  AcDbObjectId viewport;
  double defaultHeight = 3.5;
  int ownPoints = 1;
  int addedGrips = 0;
};
