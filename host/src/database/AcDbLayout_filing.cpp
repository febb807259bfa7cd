// The layout's records.
//   DWG  String name, Int32 tab order, SoftPointerId block table record
//   DXF  100 AcDbPlotSettings with the host's fixed page setup (the host keeps no plot
//        settings: 1 "", 2 "none_device", 4 "", 6 "", 40-49, 140-143, 70 688, 72 0, 73 0,
//        74 5, 7 "", 75 16, 147 1, 148 0, 149 0), then 100 AcDbLayout, 1 name, 70 1,
//        71 tab order, 10 (0,0) and 11 (12,9) limits, 12 insertion base, 14/15 extents
//        (empty: 1e20 / -1e20), 146 0 elevation, 13 UCS origin, 16/17 UCS axes, 76 0,
//        330 block table record
// Reading passes over the plot settings.
#include <cmath>
#include <string>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbLayout.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

namespace {

using namespace host::filing;

constexpr auto code(int value) { return static_cast<AcDb::DxfCode>(value); }

void writePlotSettings(AcDbDxfFiler* filer) {
  filer->writeString(AcDb::kDxfSubclass, "AcDbPlotSettings");
  filer->writeString(code(1), "");
  filer->writeString(code(2), "none_device");
  filer->writeString(code(4), "");
  filer->writeString(code(6), "");
  for (int group : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141}) filer->writeDouble(code(group), 0.0);
  filer->writeDouble(code(142), 1.0);
  filer->writeDouble(code(143), 1.0);
  filer->writeInt16(code(70), 688);
  filer->writeInt16(code(72), 0);
  filer->writeInt16(code(73), 0);
  filer->writeInt16(code(74), 5);
  filer->writeString(code(7), "");
  filer->writeInt16(code(75), 16);
  filer->writeDouble(code(147), 1.0);
  filer->writeDouble(code(148), 0.0);
  filer->writeDouble(code(149), 0.0);
}

}  // namespace

Acad::ErrorStatus AcDbLayout::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(m_name.c_str());
  filer->writeInt32(m_tabOrder);
  filer->writeSoftPointerId(m_blockTableRecordId);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  char* text = nullptr;
  Adesk::Int32 tabOrder = 0;
  AcDbSoftPointerId block;
  filer->readString(&text);
  const std::string name = text != nullptr ? text : "";
  acad_free(text);
  filer->readInt32(&tabOrder);
  filer->readSoftPointerId(&block);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (name.empty() || tabOrder < 0) return badDwgRecord(filer);
  m_name = name;
  m_tabOrder = tabOrder;
  m_blockTableRecordId = block;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  writePlotSettings(filer);
  filer->writeString(AcDb::kDxfSubclass, "AcDbLayout");
  filer->writeString(code(1), m_name.c_str());
  filer->writeInt16(code(70), 1);
  filer->writeInt16(code(71), static_cast<Adesk::Int16>(m_tabOrder));
  filer->writePoint2d(code(10), AcGePoint2d(0.0, 0.0));
  filer->writePoint2d(code(11), AcGePoint2d(12.0, 9.0));
  filer->writePoint3d(code(12), AcGePoint3d(0.0, 0.0, 0.0));
  filer->writePoint3d(code(14), AcGePoint3d(1e20, 1e20, 1e20));
  filer->writePoint3d(code(15), AcGePoint3d(-1e20, -1e20, -1e20));
  filer->writeDouble(code(146), 0.0);
  filer->writePoint3d(code(13), AcGePoint3d(0.0, 0.0, 0.0));
  filer->writeVector3d(code(16), AcGeVector3d(1.0, 0.0, 0.0));
  filer->writeVector3d(code(17), AcGeVector3d(0.0, 1.0, 0.0));
  filer->writeInt16(code(76), 0);
  filer->writeObjectId(code(330), m_blockTableRecordId);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbLayout::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  if (filer->atSubclassData("AcDbPlotSettings")) {
    while (nextItem(filer, item, es)) {
    }
    if (es != Acad::eOk) return es;
  }
  if (es = expectSubclass(filer, "AcDbLayout"); es != Acad::eOk) return es;
  std::string name;
  Adesk::Int32 tabOrder = 0;
  AcDbObjectId block;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 1: ok = takeText(item, name); break;
      case 71: ok = takeInt(item, tabOrder) && tabOrder >= 0; break;
      case 330: ok = takeId(item, block); break;
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (name.empty()) return badDxfRecord(filer, 1);
  m_name = name;
  m_tabOrder = tabOrder;
  m_blockTableRecordId = block;
  return Acad::eOk;
}
