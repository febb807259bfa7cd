// The layout's records.
//   DWG  String name, Int32 tab order, SoftPointerId block table record, then the paper:
//        Int16 paper units, Double paper width and height, Int16 plot rotation, Point2d
//        limits' lower left and upper right, Int16 layout flags (records of earlier .cdw
//        files end before the paper, or before the flags)
//   DXF  100 AcDbPlotSettings with the host's fixed page setup but for the paper (the host
//        keeps no other plot settings: 1 "", 2 "none_device", 4 "", 6 "", 40-43, 46-49, 140, 141
//        0, 44/45 paper size, 142/143 1, 70 688, 72 paper units, 73 plot rotation, 74 5, 7 "",
//        75 16, 147 1, 148 0, 149 0), then 100 AcDbLayout, 1 name, 70 layout flags, 71 tab
//        order, 10 and 11 limits, 12 insertion base, 14/15 extents (empty: 1e20 / -1e20), 146 0
//        elevation, 13 UCS origin, 16/17 UCS axes, 76 0, 330 block table record
// Reading takes the paper of the plot settings and passes over the rest; a value the host
// cannot hold (units or rotation out of range, a number that is not finite) is not taken.
// Units the file does not give, or gives out of range, are millimetres, as other readers take
// them: only a 72 of 0 makes a sheet inches.
#include <cmath>
#include <string>
#include <string_view>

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

void writePlotSettings(AcDbDxfFiler* filer, const AcDbLayout& layout) {
  double width = 0.0, height = 0.0;
  layout.getPlotPaperSize(width, height);
  filer->writeString(AcDb::kDxfSubclass, "AcDbPlotSettings");
  filer->writeString(code(1), "");
  filer->writeString(code(2), "none_device");
  filer->writeString(code(4), "");
  filer->writeString(code(6), "");
  for (int group : {40, 41, 42, 43}) filer->writeDouble(code(group), 0.0);
  filer->writeDouble(code(44), width);
  filer->writeDouble(code(45), height);
  for (int group : {46, 47, 48, 49, 140, 141}) filer->writeDouble(code(group), 0.0);
  filer->writeDouble(code(142), 1.0);
  filer->writeDouble(code(143), 1.0);
  filer->writeInt16(code(70), 688);
  filer->writeInt16(code(72), static_cast<Adesk::Int16>(layout.plotPaperUnits()));
  filer->writeInt16(code(73), static_cast<Adesk::Int16>(layout.plotRotation()));
  filer->writeInt16(code(74), 5);
  filer->writeString(code(7), "");
  filer->writeInt16(code(75), 16);
  filer->writeDouble(code(147), 1.0);
  filer->writeDouble(code(148), 0.0);
  filer->writeDouble(code(149), 0.0);
}

// A number the host cannot hold is not taken: the file's group is kept beside the record.
void takeFinite(const resbuf& item, double& value) {
  double read = 0.0;
  if (takeReal(item, read) && std::isfinite(read)) value = read;
}
void takeLimit(const resbuf& item, AcGePoint2d& value) {
  AcGePoint3d read;
  if (takePoint(item, read) && std::isfinite(read.x) && std::isfinite(read.y)) value.set(read.x, read.y);
}

}  // namespace

Acad::ErrorStatus AcDbLayout::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(m_name.c_str());
  filer->writeInt32(m_tabOrder);
  filer->writeSoftPointerId(m_blockTableRecordId);
  filer->writeInt16(static_cast<Adesk::Int16>(m_paper.units));
  filer->writeDouble(m_paper.width);
  filer->writeDouble(m_paper.height);
  filer->writeInt16(static_cast<Adesk::Int16>(m_paper.rotation));
  filer->writePoint2d(m_paper.limMin);
  filer->writePoint2d(m_paper.limMax);
  filer->writeInt16(m_flags);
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
  Paper paper;
  Adesk::Int16 units = paper.units, rotation = paper.rotation, flags = kPsLtScale;
  // Records of .cdw files written before layouts kept their paper, or their flags, end here.
  bool earlier = true;
  if (filer->filerStatus() == Acad::eOk && recordHasMoreItems(filer)) {
    filer->readInt16(&units);
    filer->readDouble(&paper.width);
    filer->readDouble(&paper.height);
    filer->readInt16(&rotation);
    filer->readPoint2d(&paper.limMin);
    filer->readPoint2d(&paper.limMax);
    if (filer->filerStatus() == Acad::eOk && recordHasMoreItems(filer)) {
      filer->readInt16(&flags);
      earlier = false;
    }
  }
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (name.empty() || tabOrder < 0 || !holds(units, rotation, paper.width, paper.height, paper.limMin, paper.limMax))
    return badDwgRecord(filer);
  paper.units = static_cast<PlotPaperUnits>(units);
  paper.rotation = static_cast<PlotRotation>(rotation);
  m_name = name;
  m_tabOrder = tabOrder;
  m_blockTableRecordId = block;
  m_paper = paper;
  m_flags = flags;
  m_earlierRecord = earlier;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  writePlotSettings(filer, *this);
  filer->writeString(AcDb::kDxfSubclass, "AcDbLayout");
  filer->writeString(code(1), m_name.c_str());
  filer->writeInt16(code(70), m_flags);
  filer->writeInt16(code(71), static_cast<Adesk::Int16>(m_tabOrder));
  filer->writePoint2d(code(10), m_paper.limMin);
  filer->writePoint2d(code(11), m_paper.limMax);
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

struct AcDbLayout::FileValues {
  Paper paper;
  Adesk::Int16 flags = kPsLtScale;
  bool unitsGiven = false;

  // A group of the part the subclass names; any but the paper's and the flags' is passed over.
  void take(std::string_view subclass, const resbuf& item) {
    Adesk::Int32 value = 0;
    if (subclass == "AcDbPlotSettings") {
      switch (item.restype) {
        case 44: takeFinite(item, paper.width); break;
        case 45: takeFinite(item, paper.height); break;
        case 72:
          if (takeInt(item, value) && holdsUnits(value)) {
            paper.units = static_cast<PlotPaperUnits>(value);
            unitsGiven = true;
          }
          break;
        case 73:
          if (takeInt(item, value) && holdsRotation(value)) paper.rotation = static_cast<PlotRotation>(value);
          break;
        default: break;
      }
      return;
    }
    if (subclass != "AcDbLayout") return;
    switch (item.restype) {
      case 10: takeLimit(item, paper.limMin); break;
      case 11: takeLimit(item, paper.limMax); break;
      case 70:
        if (takeInt(item, value)) flags = static_cast<Adesk::Int16>(value);
        break;
      default: break;
    }
  }

  void takeInto(AcDbLayout& layout) const {
    layout.m_paper = paper;
    if (!unitsGiven) layout.m_paper.units = kMillimeters;
    layout.m_flags = flags;
    layout.m_earlierRecord = false;
  }
};

Acad::ErrorStatus AcDbLayout::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  FileValues values;
  if (filer->atSubclassData("AcDbPlotSettings")) {
    while (nextItem(filer, item, es)) values.take("AcDbPlotSettings", item);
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
      default: values.take("AcDbLayout", item); break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (name.empty()) return badDxfRecord(filer, 1);
  m_name = name;
  m_tabOrder = tabOrder;
  m_blockTableRecordId = block;
  values.takeInto(*this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::hostTakePaper(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  FileValues values;
  std::string subclass;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // Part by part: nextItem stops at each subclass marker, which names the next part.
  for (;;) {
    while (nextItem(filer, item, es)) values.take(subclass, item);
    if (es != Acad::eOk || filer->readItem(&item) != Acad::eOk) break;
    if (!takeText(item, subclass)) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  values.takeInto(*this);
  return Acad::eOk;
}
