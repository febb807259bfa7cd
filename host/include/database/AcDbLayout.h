#pragma once
#include <string>

#include "AcDbObject.h"
#include "AcGePoint2d.h"

// A layout: a tab of the drawing, kept in the "ACAD_LAYOUT" dictionary under its name and
// tied to its block table record ("*Model_Space" for "Model"). Of its plot settings it holds
// the paper: the unit its sheet is given in, the paper's size and turn, and its limits; the
// defaults are the host's page setup (inches, no paper size, limits 12 x 9). Its flags (kept
// whole as read) say whether linetypes seen through its viewports are scaled in paper units
// (PSLTSCALE, set by default).
class HOST_API AcDbLayout : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLayout);
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  AcDbLayout();
  ~AcDbLayout() override;

  // A pointer into the layout, valid while it is open and not renamed.
  Acad::ErrorStatus getLayoutName(const char*& name) const;
  // An allocated copy that the caller frees with acad_free.
  Acad::ErrorStatus getLayoutName(char*& name) const;
  // Renames the layout and its dictionary entry; eInvalidInput for an empty name,
  // eDuplicateKey for a name another layout has.
  Acad::ErrorStatus setLayoutName(const char* name);
  AcDbObjectId getBlockTableRecordId() const { return m_blockTableRecordId; }
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId id);
  // 0 for the model layout, then the paper-space layouts from left to right.
  int getTabOrder() const { return m_tabOrder; }
  void setTabOrder(int order);

  PlotPaperUnits plotPaperUnits() const { return m_paper.units; }
  // Always in millimetres, whatever the paper units; 0 x 0 where none is given.
  void getPlotPaperSize(double& width, double& height) const {
    width = m_paper.width;
    height = m_paper.height;
  }
  PlotRotation plotRotation() const { return m_paper.rotation; }
  // In the sheet's units.
  void getLimits(AcGePoint2d& limMin, AcGePoint2d& limMax) const {
    limMin = m_paper.limMin;
    limMax = m_paper.limMax;
  }
  // The host keeps no plot-settings validator: it states the paper of the layouts it sets up.
  // eInvalidInput for a size or limit that is not finite.
  Acad::ErrorStatus hostSetPaper(PlotPaperUnits units, double width, double height, PlotRotation rotation,
                                 const AcGePoint2d& limMin, const AcGePoint2d& limMax);

  // Whether the paper states a sheet: anything but the host's page setup, which the layouts the
  // host makes keep (and its files give back as they were written), states none.
  bool hostStatesSheet() const;

  bool getPSLTSCALE() const { return (m_flags & kPsLtScale) != 0; }
  void setPSLTSCALE(bool scaled);

  // Whether the record last read from a .cdw ended before the paper or the flags, as earlier
  // builds wrote it: the file's values then stand only in the DXF groups kept beside it.
  bool hostReadEarlierRecord() const { return m_earlierRecord; }
  // The paper and flags of the record's DXF groups, by the rule the DXF reader reads them with
  // (the other groups are passed over).
  Acad::ErrorStatus hostTakePaper(AcDbDxfFiler* filer);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_name;
  AcDbObjectId m_blockTableRecordId;
  int m_tabOrder = 0;
  struct Paper {
    PlotPaperUnits units = kInches;
    double width = 0.0, height = 0.0;
    PlotRotation rotation = k0degrees;
    AcGePoint2d limMin{0.0, 0.0}, limMax{12.0, 9.0};
  };
  // What the host can hold of a paper: units and rotation of its own, numbers finite.
  static bool holdsUnits(int units) { return units >= kInches && units <= kPixels; }
  static bool holdsRotation(int rotation) { return rotation >= k0degrees && rotation <= k270degrees; }
  static bool holds(int units, int rotation, double width, double height, const AcGePoint2d& limMin,
                    const AcGePoint2d& limMax);
  // The paper and flags as a record's DXF groups give them (AcDbLayout_filing.cpp).
  struct FileValues;
  static constexpr Adesk::Int16 kPsLtScale = 1;
  Paper m_paper;
  Adesk::Int16 m_flags = kPsLtScale;
  bool m_earlierRecord = false;
};
