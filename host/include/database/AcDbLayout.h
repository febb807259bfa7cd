#pragma once
#include <string>

#include "AcDbObject.h"

// A layout: a tab of the drawing, kept in the "ACAD_LAYOUT" dictionary under its name and
// tied to its block table record ("*Model_Space" for "Model").
class HOST_API AcDbLayout : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbLayout);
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

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string m_name;
  AcDbObjectId m_blockTableRecordId;
  int m_tabOrder = 0;
};
