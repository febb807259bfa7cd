// The positioning style: its values and its name in the style dictionary. Its records are in
// TRVCPositioningStyle_record.cpp.
#include "TRVCPositioningStyle.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CPosSymbol.h"
#include "TRV_CPosSymbol2ARX.h"
#include "trv_moduleglue.h"

HOST_RX_DEFINE_MEMBERS(TRVCPositioningStyle);
HOST_RX_DEFINE_RXINIT(TRVCPositioningStyle, AcDbObject, 25, 76, 0, "TRV_POSSTYLE", "TARPLAN_DBX");

namespace {

// Reports a failed condition under the style's source name. Callers test the same condition again
// before relying on it, so their control flow does not depend on what the report does.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRVCPositioningStyle::kSource, line);
}

}  // namespace

CString GetDefaultPOSIName() { return CString("Standard"); }

// The text styles and the linetype start as the working database's current ones and stay null when
// there is no working database. The companion is called last, so its values win over these and
// over the member defaults.
TRVCPositioningStyle::TRVCPositioningStyle(StyleType type) {
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
    LabelTextStyleId = SubLabelTextStyleId = TextLineTextStyleId = db->textstyle();
    SymbolLinetype = db->celtype();
  }
  if (TRV_CPosSymbol2ARX* companion = TRV_CPosSymbol::getProtExt())
    companion->initStyleDefaults(this, type);
}

TRVCPositioningStyle::~TRVCPositioningStyle() = default;

// Copies the style's values only. The AcDbObject part is not assigned, so the target keeps its
// object id and with it its entry and name in the dictionary. A new data member must be added here
// by hand.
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
  // Only the byte is copied: m_ReservedBlock was built on this object's own m_Reserved and must
  // stay with it.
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

// Getters need the style open for read, setters open for write. A setter stores its value without
// a range check and answers eOk.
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
  // A style outside a database is searched for in the working one; its null object id matches no
  // entry, so its name stays empty.
  AcDbDatabase* db = database() != nullptr ? database() : acdbHostApplicationServices()->workingDatabase();
  if (db == nullptr) return CString();
  AcDbDictionary* named = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(named, db->namedObjectsDictionaryId(), AcDb::kForRead);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (es != Acad::eOk) return CString();
  AcDbObjectId dictId;
  // A drawing without this dictionary is an ordinary case and raises no assertion, unlike a failed
  // open. The named-objects dictionary is closed before the result is tested, so neither path
  // leaves it open.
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
    // Positions the iterator by object id, which gives the key without walking the entries. A null
    // id is ruled out first.
    const bool bPos = !objectId().isNull() && iterator->setPosition(objectId());
    assertThat(bPos, "bPos == Adesk::kTrue", __LINE__);
    // The CString takes its own copy of the key, which must happen before the iterator is deleted
    // and the dictionary closed.
    if (bPos) name = iterator->name();
    delete iterator;
  }
  dict->close();
  return name;
}
