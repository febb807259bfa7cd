// The positioning style: its values, its name in the style dictionary and its records.
//
//  #   item                    DWG             DXF
//  -   subclass marker         -               100 "TRVCPositioningStyle"
//  1   version 2               UInt32          90
//  2   label height            Double          40
//  3   label colour            UInt16          70
//  4   sub-label height        Double          40
//  5   sub-label colour        UInt16          70
//  6   shape                   Int8 (v1: Boolean)  70 (Boolean writer)
//  7   text-line height        Double          40
//  8   text-line colour        Int16           70
//  9   label text style        hard id         340
// 10   sub-label text style    hard id         340
// 11   text-line text style    hard id         340
// 12   outline colour          Int16           70
// 13   outline linetype        hard id         340
// 14   outline lineweight      Int32           370 (Boolean writer)
// 15   current-style flag      Boolean         290
// 16   reserved byte           chunk           310
// 17   end marker              Int32 (v2 only) -
//
// The DXF reader takes the items by position (their kinds are checked).
#include "TRVCPositioningStyle.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CPosSymbol.h"
#include "TRV_CPosSymbol2ARX.h"
#include "trv_recorditems.h"

HOST_RX_DEFINE_MEMBERS(TRVCPositioningStyle);
HOST_RX_DEFINE_RXINIT(TRVCPositioningStyle, AcDbObject, 25, 76, 0, "TRV_POSSTYLE", "TARPLAN_DBX");

namespace {

constexpr TRV_FilingCheck kFiled(TRVCPositioningStyle::kSource);

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRVCPositioningStyle::kSource, line);
}

// The UInt16 items, which the shared reader has no call for.
void readUInt16(TRV_DwgItemReader& in, Adesk::UInt16& field) {
  if (in.ok()) in.check(in.filer()->readUInt16(&field));
}

}  // namespace

CString GetDefaultPOSIName() { return CString("Standard"); }

TRVCPositioningStyle::TRVCPositioningStyle(StyleType type) {
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
    LabelTextStyleId = SubLabelTextStyleId = TextLineTextStyleId = db->textstyle();
    SymbolLinetype = db->celtype();
  }
  if (TRV_CPosSymbol2ARX* companion = TRV_CPosSymbol::getProtExt())
    companion->initStyleDefaults(this, type);
}

TRVCPositioningStyle::~TRVCPositioningStyle() = default;

TRVCPositioningStyle& TRVCPositioningStyle::operator=(const TRVCPositioningStyle& other) {
  if (this == &other) return *this;
  ThLabel = other.ThLabel;
  ColIndexLabel = other.ColIndexLabel;
  ThSubLabel = other.ThSubLabel;
  ColIndexSubLabel = other.ColIndexSubLabel;
  m_Shape = other.m_Shape;
  ThTextLine = other.ThTextLine;
  ColTextLine = other.ColTextLine;
  LabelTextStyleId = other.LabelTextStyleId;
  SubLabelTextStyleId = other.SubLabelTextStyleId;
  m_Reserved[0] = other.m_Reserved[0];
  TextLineTextStyleId = other.TextLineTextStyleId;
  ColSymbol = other.ColSymbol;
  SymbolLinetype = other.SymbolLinetype;
  SymbolLineweight = other.SymbolLineweight;
  isActual = other.isActual;
  return *this;
}

// ---- accessors ----

#define TRV_STYLE_ACCESSORS(TYPE, NAME, FIELD)                 \
  TYPE TRVCPositioningStyle::get_##NAME() const {              \
    assertReadEnabled();                                       \
    return FIELD;                                              \
  }                                                            \
  Acad::ErrorStatus TRVCPositioningStyle::put_##NAME(TYPE value) { \
    assertWriteEnabled();                                      \
    FIELD = value;                                             \
    return Acad::eOk;                                          \
  }

TRV_STYLE_ACCESSORS(double, ThLabel, ThLabel)
TRV_STYLE_ACCESSORS(Adesk::UInt16, ColIndexLabel, ColIndexLabel)
TRV_STYLE_ACCESSORS(double, ThSubLabel, ThSubLabel)
TRV_STYLE_ACCESSORS(Adesk::UInt16, ColIndexSubLabel, ColIndexSubLabel)
TRV_STYLE_ACCESSORS(TRVCPositioningStyle::Shape, Shape, m_Shape)
TRV_STYLE_ACCESSORS(double, ThTextLine, ThTextLine)
TRV_STYLE_ACCESSORS(Adesk::Int16, ColTextLine, ColTextLine)
TRV_STYLE_ACCESSORS(AcDbObjectId, LabelTextStyleId, LabelTextStyleId)
TRV_STYLE_ACCESSORS(AcDbObjectId, SubLabelTextStyleId, SubLabelTextStyleId)
TRV_STYLE_ACCESSORS(AcDbObjectId, TextLineTextStyleId, TextLineTextStyleId)
TRV_STYLE_ACCESSORS(Adesk::Int16, ColSymbol, ColSymbol)
TRV_STYLE_ACCESSORS(AcDbObjectId, SymbolLinetype, SymbolLinetype)
TRV_STYLE_ACCESSORS(AcDb::LineWeight, SymbolLineweight, SymbolLineweight)
TRV_STYLE_ACCESSORS(int, isActual, isActual)

#undef TRV_STYLE_ACCESSORS

CString TRVCPositioningStyle::getStyleName() const {
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return CString();
  AcDbDictionary* named = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(named, db->namedObjectsDictionaryId(), AcDb::kForRead);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (es != Acad::eOk) return CString();
  AcDbObjectId dictId;
  const bool found = named->getAt("TRV_POSITIONING", dictId) == Acad::eOk;
  named->close();
  if (!found) return CString();
  AcDbDictionary* dict = nullptr;
  es = acdbOpenObject(dict, dictId, AcDb::kForRead);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (es != Acad::eOk) return CString();
  CString name;
  AcDbDictionaryIterator* iterator = dict->newIterator();
  assertThat(!objectId().isNull() && iterator != nullptr, "objectId() && pDictIter", __LINE__);
  if (iterator != nullptr) {
    const bool bPos = !objectId().isNull() && iterator->setPosition(objectId());
    assertThat(bPos, "bPos == Adesk::kTrue", __LINE__);
    if (bPos) name = iterator->name();
    delete iterator;
  }
  dict->close();
  return name;
}

// ---- DWG ----

Acad::ErrorStatus TRVCPositioningStyle::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeUInt32(kCurrentVersionNumber)) != Acad::eOk) return es;
  filer->writeDouble(ThLabel);
  filer->writeUInt16(ColIndexLabel);
  filer->writeDouble(ThSubLabel);
  filer->writeUInt16(ColIndexSubLabel);
  filer->writeInt8(static_cast<Adesk::Int8>(m_Shape));
  filer->writeDouble(ThTextLine);
  filer->writeInt16(ColTextLine);
  filer->writeHardPointerId(AcDbHardPointerId(LabelTextStyleId));
  filer->writeHardPointerId(AcDbHardPointerId(SubLabelTextStyleId));
  filer->writeHardPointerId(AcDbHardPointerId(TextLineTextStyleId));
  filer->writeInt16(ColSymbol);
  filer->writeHardPointerId(AcDbHardPointerId(SymbolLinetype));
  filer->writeInt32(SymbolLineweight);
  filer->writeBoolean(isActual);
  m_ReservedBlock.dwgOutFields(filer);
  kFiled(filer->writeInt32(ms_kTestValue));
  return filer->filerStatus();
}

Acad::ErrorStatus TRVCPositioningStyle::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = AcDbObject::dwgInFields(filer);
  if (base != Acad::eOk) return base;
  TRV_DwgItemReader in(filer, kSource);
  Adesk::UInt32 version = 0;
  if (!in.readUInt32(version)) return filer->filerStatus();
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  if (version == 0) return filer->filerStatus();
  in.readDouble(ThLabel);
  readUInt16(in, ColIndexLabel);
  in.readDouble(ThSubLabel);
  readUInt16(in, ColIndexSubLabel);
  if (version == 1) {
    in.readBoolean(m_Shape);
  } else if (in.ok()) {
    Adesk::Int8 shape = 0;
    if (in.check(filer->readInt8(&shape))) m_Shape = static_cast<Shape>(shape);
  }
  in.readDouble(ThTextLine);
  in.readInt16(ColTextLine);
  in.readHardPointer(LabelTextStyleId);
  in.readHardPointer(SubLabelTextStyleId);
  in.readHardPointer(TextLineTextStyleId);
  in.readInt16(ColSymbol);
  in.readHardPointer(SymbolLinetype);
  in.readInt32(SymbolLineweight);
  in.readBoolean(isActual);
  if (in.ok()) in.check(m_ReservedBlock.dwgInFields(filer));
  if (version >= 2) {
    Adesk::Int32 marker = 0;
    in.readInt32(marker);
  }
  return in.ok() ? filer->filerStatus() : Acad::eDwgObjectImproperlyRead;
}

// ---- DXF ----

Acad::ErrorStatus TRVCPositioningStyle::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  // The first failing item ends the record; the reserved byte only reports.
  if ((es = filer->writeString(AcDb::kDxfSubclass, "TRVCPositioningStyle")) != Acad::eOk ||
      (es = filer->writeUInt32(trvDxfCode(90), kCurrentVersionNumber)) != Acad::eOk ||
      (es = filer->writeDouble(trvDxfCode(40), ThLabel)) != Acad::eOk ||
      (es = filer->writeUInt16(trvDxfCode(70), ColIndexLabel)) != Acad::eOk ||
      (es = filer->writeDouble(trvDxfCode(40), ThSubLabel)) != Acad::eOk ||
      (es = filer->writeUInt16(trvDxfCode(70), ColIndexSubLabel)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(70), m_Shape)) != Acad::eOk ||
      (es = filer->writeDouble(trvDxfCode(40), ThTextLine)) != Acad::eOk ||
      (es = filer->writeInt16(trvDxfCode(70), ColTextLine)) != Acad::eOk ||
      (es = filer->writeObjectId(trvDxfCode(340), LabelTextStyleId)) != Acad::eOk ||
      (es = filer->writeObjectId(trvDxfCode(340), SubLabelTextStyleId)) != Acad::eOk ||
      (es = filer->writeObjectId(trvDxfCode(340), TextLineTextStyleId)) != Acad::eOk ||
      (es = filer->writeInt16(trvDxfCode(70), ColSymbol)) != Acad::eOk ||
      (es = filer->writeObjectId(trvDxfCode(340), SymbolLinetype)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(370), SymbolLineweight)) != Acad::eOk ||
      (es = filer->writeBool(trvDxfCode(290), isActual)) != Acad::eOk)
    return es;
  m_ReservedBlock.dxfOutFields(filer);
  return filer->filerStatus();
}

Acad::ErrorStatus TRVCPositioningStyle::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus base = AcDbObject::dxfInFields(filer);
  if (base != Acad::eOk || !filer->atSubclassData("TRVCPositioningStyle")) return filer->filerStatus();
  TRV_DxfItemReader in(filer, kSource);
  Adesk::UInt32 version = 0;
  if (!in.readUInt32(version)) return in.status();
  if (version > kCurrentVersionNumber) return Acad::eMakeMeProxy;
  in.readDouble(ThLabel);
  in.readInt16(ColIndexLabel);
  in.readDouble(ThSubLabel);
  in.readInt16(ColIndexSubLabel);
  in.readInt16(m_Shape);
  in.readDouble(ThTextLine);
  in.readInt16(ColTextLine);
  in.readObjectId(LabelTextStyleId);
  in.readObjectId(SubLabelTextStyleId);
  in.readObjectId(TextLineTextStyleId);
  in.readInt16(ColSymbol);
  in.readObjectId(SymbolLinetype);
  in.readInt16(SymbolLineweight);
  in.readInt16(isActual);
  if (const resbuf* chunk = in.readBinary()) m_ReservedBlock.dxfInFields(*chunk);
  return in.ok() ? Acad::eOk : in.status();
}
