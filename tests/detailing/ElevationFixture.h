#pragma once
// The fixture of the elevation-mark tests: a working drawing with its setup (one drawing unit
// per metre, scale 1), a dimension style for marks, the standard symbol blocks (a filled
// triangle each), and helpers that add chains and marks to model space. Assertion boxes are
// answered at once and counted. RecordingInfoDialog stands in for the companion's hook object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSolid.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "DrawingEntities.h"
#include "HostMessageBoxes.h"
#include "WorkingDrawingTest.h"
#include "SymbolTableRecords.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "TRV_CObjSetup.h"
#include "WinLocale.h"
#include "trv_recordframe.h"
#include "trv_setupaccess.h"

// The companion's hook object: answers as a test sets them and records what it is told.
class RecordingInfoDialog : public TRV_CInfoDialogBase {
 public:
  RecordingInfoDialog() { setInstance(this); }
  ~RecordingInfoDialog() override { setInstance(nullptr); }
  void companionSlot1() override {}
  void companionSlot2() override {}
  void companionSlot3() override {}
  void companionSlot4() override {}
  void companionSlot5() override {}
  void companionSlot6() override {}
  void companionSlot7() override {}
  void companionSlot8() override {}
  TRV_CMarkDialog* createMarkDialog(TRV_CHoehenKote*) override { return nullptr; }
  void setSuperscript(bool on) override { told.push_back(on ? "setSuperscript 1" : "setSuperscript 0"); }
  void getSuperscript(bool& on) override {
    if (superscript >= 0) on = superscript != 0;
  }
  AcDbObjectIdArray getSelectedIds() override { return selected; }
  void onMarkAudit() override { told.push_back("onMarkAudit"); }
  bool useEntityFactor() override { return entityFactor; }

  AcDbObjectIdArray selected;
  int superscript = -1;  // -1: leaves the flag as preset
  bool entityFactor = false;
  std::vector<std::string> told;
};

class ElevationFixture : public testsupport::WorkingDrawingTest {
 protected:
  void SetUp() override {
    WorkingDrawingTest::SetUp();
    TRV_CObjSetup::rxInit();
    TRV_CHoehenKotenKette::rxInit();
    TRV_CHoehenKote::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    trvRearmReports();
    trv_setupDictId(m_db);
    trv_setScaleFacToSetup(1.0, m_db);
    trv_setDwgScaleToSetup(1.0, m_db);
    m_style = addDimStyle("LM", 3, 0, ',');
    for (const char* name : {"TRV_LevelMark_Raw", "TRV_LevelMark_Finished", "TRV_LevelMark_Half",
                             "TRV_LevelMark_TopView"})
      addTriangleBlock(name);
  }

  AcDbObjectId addDimStyle(const char* name, int dimdec, int dimaltd, char separator) {
    auto* style = new AcDbDimStyleTableRecord();
    style->setDimdec(dimdec);
    style->setDimaltd(dimaltd);
    style->setDimdsep(separator);
    style->setDimscale(1.0);
    style->setDimtxt(0.25);
    return testsupport::addSymbolTableRecord(m_db->dimStyleTableId(), style, name);
  }
  // A block of one filled triangle with its tip at the origin, one unit high.
  AcDbObjectId addTriangleBlock(const char* name) {
    const AcDbObjectId block =
        testsupport::addSymbolTableRecord(m_db->blockTableId(), new AcDbBlockTableRecord(), name);
    testsupport::appendEntityId(block, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(-0.5, 1, 0),
                                                     AcGePoint3d(0.5, 1, 0), AcGePoint3d(0.5, 1, 0)));
    return block;
  }

  // A chain in model space: zero line through the origin along x, heights growing along y.
  AcDbObjectId addChain(double baseHeight = 0.0, AcDbObjectId space = {}) {
    auto* chain = new TRV_CHoehenKotenKette(AcGeVector3d(1, 0, 0), AcGePoint3d::kOrigin,
                                            1.5707963267948966, baseHeight);
    return testsupport::appendEntityId(space.isNull() ? m_db->modelSpaceId() : space, chain);
  }
  // A mark of the chain at the reference point, its symbol at `symbol` (the reference point
  // when not given), listed in the chain.
  AcDbObjectId addMark(AcDbObjectId chainId, const AcGePoint3d& ref,
                       const AcGePoint3d* symbol = nullptr, AcDbObjectId space = {}) {
    TRV_CHoehenKotenKette* chain = nullptr;
    EXPECT_EQ(acdbOpenObject(chain, chainId, AcDb::kForWrite), Acad::eOk);
    auto* mark = new TRV_CHoehenKote(chain);
    mark->normal(AcGeVector3d::kZAxis);
    mark->refPoint(ref);
    mark->symbolBasePoint(symbol != nullptr ? *symbol : ref);
    mark->dimStyle(m_style);
    mark->kind(TRV_CHoehenKote::kRoh);
    const AcDbObjectId id =
        testsupport::appendEntityId(space.isNull() ? m_db->modelSpaceId() : space, mark);
    TRV_CHoehenKote* added = nullptr;
    EXPECT_EQ(acdbOpenObject(added, id, AcDb::kForRead), Acad::eOk);
    chain->add(*added);
    added->close();
    chain->close();
    return id;
  }

  AcDbObjectId m_style;
};

// An object opened for the scope, closed at its end.
template <class T>
class Opened {
 public:
  Opened(AcDbObjectId id, AcDb::OpenMode mode) {
    EXPECT_EQ(acdbOpenObject(m_pObject, id, mode), Acad::eOk);
  }
  ~Opened() {
    if (m_pObject != nullptr) m_pObject->close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  T* operator->() const { return m_pObject; }
  T& operator*() const { return *m_pObject; }
  T* get() const { return m_pObject; }

 private:
  T* m_pObject = nullptr;
};
