// The elevation mark: construction, accessors, the objects it refers to, the operations for the
// companion application and the class-wide lists of each drawing.
#include "TRV_CHoehenKote.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "TRV_DAVTransactionManager.h"
#include "WinModules.h"
#include "trv_detailing.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_workingdatabase.h"

// Keeps a mark's data and leads from it to the objects it depends on. Chain and dimension style
// are held as ids only and opened anew for each use, with separate handling when the mark lives in
// a foreign database. The companion's dialog edits the mark through initializeAttributes, which
// first gives it the working drawing's current colour and layer. Beside the marks stand two
// per-document lists: ids waiting for a redraw, which redrawReadObjects uses up, and the names of
// user-defined symbol blocks.
HOST_RX_DEFINE_MEMBERS(TRV_CHoehenKote);
HOST_RX_DEFINE_RXINIT(TRV_CHoehenKote, AcDbEntity, 25, 76, 0x49, "TRV_HOEHENKOTE", "TARPLAN_DBX");

namespace {

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CHoehenKote::kSource, line);
}

}  // namespace

// ---- construction ----

TRV_CHoehenKote::TRV_CHoehenKote(TRV_CHoehenKotenKette* chain) {
  if (chain == nullptr) return;
  try {
    m_KotenKettenId = chain->objectId();
  } catch (...) {
    m_KotenKettenId = AcDbObjectId::kNull;
  }
}

TRV_CHoehenKote::~TRV_CHoehenKote() = default;

// Members are listed by hand, so a new member must be added here too. m_ScratchText is left out as
// mere drawing scratch, and so is m_ReservedBlock, which was constructed on the address of this
// object's own m_Reserved. Properties held by AcDbEntity, such as layer and colour, are not
// copied. Both marks refer to the same chain afterwards.
TRV_CHoehenKote& TRV_CHoehenKote::operator=(const TRV_CHoehenKote& other) {
  if (this == &other) return *this;
  m_KotenKettenId = other.m_KotenKettenId;
  m_Normal = other.m_Normal;
  m_SymbolBasePoint = other.m_SymbolBasePoint;
  m_bezugsPunkt = other.m_bezugsPunkt;
  m_TextBasePoint = other.m_TextBasePoint;
  m_TextPosUserDefined = other.m_TextPosUserDefined;
  m_PrefixText = other.m_PrefixText;
  m_SuffixText = other.m_SuffixText;
  m_ShowHeight = other.m_ShowHeight;
  m_Direction = other.m_Direction;
  m_Kind = other.m_Kind;
  m_UserDefinedBlock = other.m_UserDefinedBlock;
  m_Massstab = other.m_Massstab;
  m_Faktor = other.m_Faktor;
  m_DimStyle = other.m_DimStyle;
  m_ZeichneStrich = other.m_ZeichneStrich;
  m_ShowFirstExtensionSegment = other.m_ShowFirstExtensionSegment;
  m_KneeAtRef = other.m_KneeAtRef;
  m_KneeAtRefFixed = other.m_KneeAtRefFixed;
  m_KneeAtSymbol = other.m_KneeAtSymbol;
  m_KneeAtSymbolFixed = other.m_KneeAtSymbolFixed;
  m_HoeheAbsolut = other.m_HoeheAbsolut;
  m_Hoehe = other.m_Hoehe;
  m_LastHoehe = other.m_LastHoehe;
  m_ViewportScale = other.m_ViewportScale;
  m_TextHeight = other.m_TextHeight;
  m_TextAttachment = other.m_TextAttachment;
  m_SymbolTransform = other.m_SymbolTransform;
  m_ModelToWorld = other.m_ModelToWorld;
  m_BlockId = other.m_BlockId;
  m_Renormalize = other.m_Renormalize;
  m_IamInXref = other.m_IamInXref;
  m_Reserved = other.m_Reserved;
  return *this;
}

// ---- accessors ----

AcGeVector3d TRV_CHoehenKote::normal() const {
  assertReadEnabled();
  return m_Normal;
}
void TRV_CHoehenKote::normal(const AcGeVector3d& normal) {
  assertWriteEnabled();
  // Kept at unit length because the drawing frames use it directly as their z axis: (0, 0, 2) is
  // stored as (0, 0, 1).
  m_Normal = normal.normal();
}
AcGePoint3d TRV_CHoehenKote::refPoint() const {
  assertReadEnabled();
  return m_bezugsPunkt;
}
void TRV_CHoehenKote::refPoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_bezugsPunkt = point;
}
AcGePoint3d TRV_CHoehenKote::symbolBasePoint() const {
  assertReadEnabled();
  return m_SymbolBasePoint;
}
void TRV_CHoehenKote::symbolBasePoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_SymbolBasePoint = point;
}
AcGePoint3d TRV_CHoehenKote::textBasePoint() const {
  assertReadEnabled();
  return m_TextBasePoint;
}
void TRV_CHoehenKote::textBasePoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_TextBasePoint = point;
  m_TextPosUserDefined = 1;
}
TRV_CHoehenKote::Richtung TRV_CHoehenKote::direction() const {
  assertReadEnabled();
  return m_Direction;
}
void TRV_CHoehenKote::direction(Richtung direction) {
  assertWriteEnabled();
  m_Direction = direction;
}
TRV_CHoehenKote::KotenArt TRV_CHoehenKote::kind() const {
  assertReadEnabled();
  return m_Kind;
}
CString TRV_CHoehenKote::userDefinedBlock() const {
  assertReadEnabled();
  return m_UserDefinedBlock;
}
void TRV_CHoehenKote::userDefinedBlock(const CString& name) {
  assertWriteEnabled();
  m_UserDefinedBlock = name;
  // A mark already showing a user-defined block must look the new name up at once, since
  // ensureBlockId leaves a valid block id alone. For the other kinds the name is only stored until
  // the kind changes.
  if (m_Kind == kBenutzerdefiniert) kind(kBenutzerdefiniert);
}
CString TRV_CHoehenKote::prefixText() const {
  assertReadEnabled();
  return m_PrefixText;
}
void TRV_CHoehenKote::prefixText(const CString& text) {
  assertWriteEnabled();
  m_PrefixText = text;
}
CString TRV_CHoehenKote::suffixText() const {
  assertReadEnabled();
  return m_SuffixText;
}
void TRV_CHoehenKote::suffixText(const CString& text) {
  assertWriteEnabled();
  m_SuffixText = text;
}
bool TRV_CHoehenKote::showHeight() const {
  assertReadEnabled();
  return m_ShowHeight != 0;
}
void TRV_CHoehenKote::showHeight(bool on) {
  assertWriteEnabled();
  m_ShowHeight = on;
}
bool TRV_CHoehenKote::zeichneStrich() const {
  assertReadEnabled();
  return m_ZeichneStrich != 0;
}
void TRV_CHoehenKote::zeichneStrich(bool on) {
  assertWriteEnabled();
  m_ZeichneStrich = on;
}
bool TRV_CHoehenKote::showFirstExtensionSegment() const {
  assertReadEnabled();
  return m_ShowFirstExtensionSegment != 0;
}
void TRV_CHoehenKote::showFirstExtensionSegment(bool on) {
  assertWriteEnabled();
  m_ShowFirstExtensionSegment = on;
}
AcDbObjectId TRV_CHoehenKote::dimStyle() const {
  assertReadEnabled();
  return m_DimStyle;
}
void TRV_CHoehenKote::dimStyle(AcDbObjectId style) {
  assertWriteEnabled();
  m_DimStyle = style;
}
CString TRV_CHoehenKote::getDimStyleName() const {
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  if (style.get() == nullptr) return "";
  const char* name = nullptr;
  const Acad::ErrorStatus es = style->getName(name);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  // The name belongs to the style record, so it is copied into a CString before the record is
  // released on return.
  return name != nullptr ? CString(name) : CString();
}
bool TRV_CHoehenKote::hoeheAbsolut() const {
  assertReadEnabled();
  return m_HoeheAbsolut != 0;
}
void TRV_CHoehenKote::hoeheAbsolut(bool fixed, double height) {
  assertWriteEnabled();
  m_HoeheAbsolut = fixed;
  // A call with (true, 3.5) stores 3.5; a later call with (false, 9.0) ignores the 9.0 and leaves
  // 3.5 in place.
  if (fixed) m_Hoehe = height;
}
double TRV_CHoehenKote::viewportScale() const {
  assertReadEnabled();
  return m_ViewportScale;
}
void TRV_CHoehenKote::viewportScale(double scale) {
  assertWriteEnabled();
  m_ViewportScale = scale;
}
AcDbObjectId TRV_CHoehenKote::getKotenKettenId() const {
  assertReadEnabled();
  return m_KotenKettenId;
}
void TRV_CHoehenKote::setKotenKette(const AcDbObjectId& chainId) {
  assertWriteEnabled();
  m_KotenKettenId = chainId;
}
void TRV_CHoehenKote::setIamInXref() {
  assertWriteEnabled();
  m_IamInXref = true;
}

void TRV_CHoehenKote::move(const AcGeVector3d& v) {
  assertWriteEnabled();
  m_SymbolBasePoint += v;
  m_bezugsPunkt += v;
  // Shifted directly and not through textBasePoint, which would turn an automatically placed text
  // into a user-placed one.
  m_TextBasePoint += v;
  recordGraphicsModified(Adesk::kTrue);
}

// Takes over settings of appearance, not identity: points, normal, chain and stored heights stay
// this mark's own, unlike with operator=. Kind and block id are copied as a pair, so the block
// lookup done by kind() is not needed.
void TRV_CHoehenKote::initializeAttributesFrom(const TRV_CHoehenKote& other) {
  assertWriteEnabled();
  m_PrefixText = other.m_PrefixText;
  m_SuffixText = other.m_SuffixText;
  m_ShowHeight = other.m_ShowHeight;
  m_Direction = other.m_Direction;
  m_UserDefinedBlock = other.m_UserDefinedBlock;
  m_DimStyle = other.m_DimStyle;
  m_ZeichneStrich = other.m_ZeichneStrich;
  m_HoeheAbsolut = other.m_HoeheAbsolut;
  m_Kind = other.m_Kind;
  m_BlockId = other.m_BlockId;
  m_ViewportScale = other.m_ViewportScale;
  const Acad::ErrorStatus es = setLayer(other.layerId());
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
}

// ---- related objects ----

TRV_CAutoAcPtr<TRV_CHoehenKotenKette> TRV_CHoehenKote::getKotenKette() const {
  // In a foreign database the chain is only opened as it stands: a failure gives null, and an
  // erased chain is not brought back there.
  if (trvIsForeignDatabase(database())) {
    TRV_CHoehenKotenKette* chain = nullptr;
    const Acad::ErrorStatus es = trvOpenObject(chain, m_KotenKettenId, AcDb::kForRead);
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    return TRV_CAutoAcPtr<TRV_CHoehenKotenKette>(es == Acad::eOk ? chain : nullptr);
  }
  try {
    return TRV_CAutoAcPtr<TRV_CHoehenKotenKette>(m_KotenKettenId, AcDb::kForRead);
  } catch (Acad::ErrorStatus es) {
    // Only an erased chain under a live mark goes on to the repair below. When the mark itself is
    // erased, reviving the chain would leave it behind for a mark that is gone.
    if (es != Acad::eWasErased || isErased()) return {};
  } catch (...) {
    return {};
  }
  // An erased chain of a live mark comes back: the mark still needs its height system.
  try {
    // The last argument lets an erased object open, and write access is needed to undo the
    // erasing.
    TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain(m_KotenKettenId, AcDb::kForWrite, true);
    if (chain.get() == nullptr) return {};
    chain->erase(Adesk::kFalse);
    // Callers expect a chain open for read, as from the ordinary path, so write access ends before
    // it is handed out.
    chain->downgradeOpen();
    return chain;
  } catch (...) {
    return {};
  }
}

TRV_CAutoAcPtr<TRV_CHoehenKotenKette> TRV_CHoehenKote::getKotenKetteForWrite() const {
  if (!trvIsForeignDatabase(database()))
    return TRV_CAutoAcPtr<TRV_CHoehenKotenKette>(m_KotenKettenId, AcDb::kForWrite);
  // The switch object lives until the return, so the chain is opened with the mark's own database
  // as the working one.
  TRV_CWorkingDatabaseSwitch toOwn(database());
  TRV_CHoehenKotenKette* chain = nullptr;
  const Acad::ErrorStatus es = trvOpenObject(chain, m_KotenKettenId, AcDb::kForWrite);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  return TRV_CAutoAcPtr<TRV_CHoehenKotenKette>(es == Acad::eOk ? chain : nullptr);
}

TRV_CAutoAcPtr<AcDbDimStyleTableRecord> TRV_CHoehenKote::openDimStyle() const {
  // Having no style is an ordinary state and gives null without an assertion; callers such as
  // drawSymbolLine go on without one.
  if (!m_DimStyle.isValid()) return {};
  AcDbDimStyleTableRecord* style = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(style, m_DimStyle, AcDb::kForRead);
  // The second attempt is for foreign marks only, with their own database made the working one.
  // The assertion comes after it, so a first failure that the retry cures is not reported.
  if (es != Acad::eOk && trvIsForeignDatabase(database())) {
    TRV_CWorkingDatabaseSwitch toOwn(database());
    es = acdbOpenObject(style, m_DimStyle, AcDb::kForRead);
  }
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  return TRV_CAutoAcPtr<AcDbDimStyleTableRecord>(es == Acad::eOk ? style : nullptr);
}

// ---- for the companion application ----

bool TRV_CHoehenKote::initializeAttributes(bool& changed, bool multi) {
  assertWriteEnabled();
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // Colour and layer are applied before the companion is even sought, so they remain on the mark
  // when the result is false.
  if (working != nullptr) {
    Acad::ErrorStatus es = setColorIndex(working->cecolor().colorIndex());
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    es = setLayer(working->clayer());
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  }
  TRV_DAVTransactionManager scope(database());
  TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance();
  if (companion == nullptr) return false;
  std::unique_ptr<TRV_CMarkDialog> dialog(companion->createMarkDialog(this));
  if (dialog == nullptr) return false;
  if (multi) {
    dialog->setOption1(false);
    dialog->setOption2(true);
  } else {
    dialog->setOption1(true);
  }
  dialog->setOption3(multi);
  const bool ok = dialog->runModal();
  if (ok) {
    // The open state may have changed while the modal dialog ran, and applying its values needs
    // write access. After a cancel neither the mark nor the caller's changed flag is touched here.
    if (!isWriteEnabled()) {
      const Acad::ErrorStatus es = upgradeOpen();
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    }
    dialog->applyToMark(changed, multi);
  }
  return ok;
}

// Answers 1 only when every id opens as an entity on a layer that is neither frozen, locked nor
// off. One mark on a locked layer among ten gives 0. An empty array gives 1, as the loop finds
// nothing to object to, and an exception counts as 0.
int TRV_CHoehenKote::infoEditMultiEnabled(const AcDbObjectIdArray& ids) const {
  try {
    TRV_DAVTransactionManager scope(database());
    for (int i = 0; i < ids.length(); ++i) {
      AcDbObject* object = nullptr;
      if (scope.getObject(object, ids[i], AcDb::kForRead, false, 0) != Acad::eOk) return 0;
      const AcDbEntity* entity = AcDbEntity::cast(object);
      if (entity == nullptr) return 0;
      AcDbObject* record = nullptr;
      const Acad::ErrorStatus es = scope.getObject(record, entity->layerId(), AcDb::kForRead, false, 0);
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      // A layer that does not open cannot be checked: the marks are not edited together.
      const AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(record);
      if (layer == nullptr) return 0;
      if (layer->isFrozen() || layer->isLocked() || layer->isOff()) return 0;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

void TRV_CHoehenKote::quendrix() const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    // Only a companion loaded already is asked; this call never loads it.
    HMODULE companion = GetModuleHandleA(kTrvDetCompanion);
    if (companion == nullptr) return;
    using Quendrix = void (*)(AcDbObjectId&);
    auto call = reinterpret_cast<Quendrix>(GetProcAddress(companion, "QuendrixLevelMark"));
    if (call == nullptr) return;
    // The companion's function takes a non-const reference, so it gets a local copy and cannot
    // alter the mark's id through it.
    AcDbObjectId id = objectId();
    call(id);
  });
}

Acad::ErrorStatus TRV_CHoehenKote::getClassID(CLSID* classId) const {
  // Without a companion the base class answers. A null pointer goes there too, because the id
  // below is written through it.
  if (TRV_CInfoDialogBase::instance() == nullptr || classId == nullptr)
    return AcDbEntity::getClassID(classId);
  // {DE2C982E-23EB-11D3-AD59-0000C086372C}
  *classId = CLSID{0xDE2C982E, 0x23EB, 0x11D3, {0xAD, 0x59, 0x00, 0x00, 0xC0, 0x86, 0x37, 0x2C}};
  return Acad::eOk;
}

// ---- class-wide lists ----

TRV_CDocData<std::set<AcDbObjectId>>& TRV_CHoehenKote::readObjects() {
  static TRV_CDocData<std::set<AcDbObjectId>> ms_readObjects;
  return ms_readObjects;
}

TRV_CDocData<std::vector<CString>>& TRV_CHoehenKote::userDefinedBlockLists() {
  static TRV_CDocData<std::vector<CString>> ms_userDefinedBlocks;
  return ms_userDefinedBlocks;
}

std::vector<CString>& TRV_CHoehenKote::userDefinedBlocks() { return userDefinedBlockLists().get(); }

bool TRV_CHoehenKote::addUserDefinedBlock(const CString& name) {
  if (name.IsEmpty()) return false;
  std::vector<CString>& names = userDefinedBlocks();
  // The comparison heeds case, so "Mark" and "MARK" make two entries. The order of adding is kept.
  for (const CString& known : names)
    if (known == name) return false;
  names.push_back(name);
  return true;
}

void TRV_CHoehenKote::redrawReadObjects() {
  std::set<AcDbObjectId>& ids = readObjects().get();
  try {
    for (const AcDbObjectId& id : ids) {
      AcDbEntity* entity = nullptr;
      // Notify mode can also open objects that are already open elsewhere. Ids that do not open
      // are passed over.
      if (acdbOpenObject(entity, id, AcDb::kForNotify) != Acad::eOk) continue;
      entity->recordGraphicsModified(Adesk::kTrue);
      entity->close();
    }
  } catch (...) {
  }
  // Emptied even after an exception, so an id is not tried again unless it is entered anew.
  ids.clear();
}
