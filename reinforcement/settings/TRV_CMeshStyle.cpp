// The mesh style: construction, fields, copying and the users of a style.
#include "TRV_CMeshStyle.h"

#include <cstring>
#include <memory>

#include "AcGiTextStyle.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CMeshField2ARX.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_moduleglue.h"

// Holds the data of one mesh drawing style, keeps a registry of the styles that exist and finds
// the drawing objects that use a style. Constructors enter each style in the registry and the
// destructor takes it out, so a kept pointer can be tested through isLive before it is followed.
// Changes go through setters that assert write access first; setData copies through those same
// setters, field by field. isUsed goes the other way, walking the positions of the document and
// comparing their style pointers with this object.
HOST_RX_DEFINE_MEMBERS(TRV_CMeshStyle);
HOST_RX_DEFINE_RXINIT(TRV_CMeshStyle, AcDbObject, 25, 76, 0, "TRV_CMeshStyle", "VEDEDERI_ROD");

namespace {

// Length of both arrangement lists in a new style, so indexes 0 to 4 are valid there. Reading a
// record can replace the lists with others of a different length.
constexpr int kDefaultArrangements = 5;

// The styles that exist, so that a mesh field's pointer can be checked before use. Never
// freed: styles of databases destroyed late at exit still take themselves out.
std::set<const TRV_CMeshStyle*>& liveStyles() {
  // Created at the first call, so a style constructed during static initialisation already finds
  // the set.
  static auto* styles = new std::set<const TRV_CMeshStyle*>();
  return *styles;
}

}  // namespace

// Fields not listed here start from the initialisers in the header. The two arrangement lists get
// the same length because one index addresses an arrangement and its location distance.
TRV_CMeshStyle::TRV_CMeshStyle(StyleType type)
    : m_pTextStyle(new AcGiTextStyle()),
      m_CA(kDefaultArrangements),
      m_CALocationDist(kDefaultArrangements, 0.0),
      m_Overlap(trvLoadString(13434, "\xDC" "bergreifung")),
      m_Distance(trvLoadString(297, "Abstand")),
      m_Along(trvLoadString(135, "L\xE4ngs")),
      m_Across(trvLoadString(134, "Quer")),
      m_Text4Dim(trvLoadString(10112, "L/B") + "="),
      m_StirrupBend(trvLoadString(20141, "Matte um Tragrichtung biegen")) {
  setLapPresicionRaw(1);
  // Registered before the companion is called, so isLive already answers true for this style while
  // its defaults are being filled in.
  liveStyles().insert(this);
  // Comes last so that the companion's values replace the built-in ones; without a companion the
  // built-in defaults stand.
  if (TRV_CMeshField2ARX* companion = TRV_CAcMeshField::getProtExt())
    companion->initMeshStyle(this, type);
}

// Mesh fields find out through isLive that their pointer is stale; the destructor neither
// walks the drawing nor opens anything.
TRV_CMeshStyle::~TRV_CMeshStyle() {
  liveStyles().erase(this);
  delete m_pTextStyle;
}

// Only the address is looked up and the object is never read, which is why a pointer to a
// destroyed style may be passed. Null answers false.
bool TRV_CMeshStyle::isLive(const TRV_CMeshStyle* style) {
  return style != nullptr && liveStyles().count(style) != 0;
}

// ---- fields ----

void TRV_CMeshStyle::setLayer(CString layer) {
  // The assertion precedes the assignment here and in the other setters: it also records the
  // object for undo, which has to happen while the old value is still in place.
  assertWriteEnabled();
  m_Layer = layer;
}

void TRV_CMeshStyle::setTiltAngle(double angle) {
  assertWriteEnabled();
  m_TiltAngle = angle;
}

// The reference points into the style itself, so a later setMSLine or setData shows through it.
// Copy the line to keep its present state.
const TRV_CStyleLine& TRV_CMeshStyle::getMSLine(int kind) const {
  assertReadEnabled();
  return m_MSLine[kind];
}

void TRV_CMeshStyle::setMSLine(int kind, const TRV_CStyleLine& line) {
  assertWriteEnabled();
  m_MSLine[kind] = line;
}

const TRV_CStyleText& TRV_CMeshStyle::getMSText(int kind) const {
  assertReadEnabled();
  return m_MSText[kind];
}

void TRV_CMeshStyle::setMSText(int kind, const TRV_CStyleText& text) {
  assertWriteEnabled();
  m_MSText[kind] = text;
}

TRV_CMSEnums::FrameForm TRV_CMeshStyle::getFrameForm() const {
  assertReadEnabled();
  return m_FrameForm;
}

void TRV_CMeshStyle::setFrameForm(TRV_CMSEnums::FrameForm form) {
  assertWriteEnabled();
  m_FrameForm = form;
}

int TRV_CMeshStyle::getAdjSize() const {
  assertReadEnabled();
  return m_AdjSize;
}

void TRV_CMeshStyle::setAdjSize(int on) {
  assertWriteEnabled();
  m_AdjSize = on;
}

int TRV_CMeshStyle::getMultiAtNum() const {
  assertReadEnabled();
  return m_MultiAtNum;
}

void TRV_CMeshStyle::setMultiAtNum(int on) {
  assertWriteEnabled();
  m_MultiAtNum = on;
}

int TRV_CMeshStyle::getAxis() const {
  assertReadEnabled();
  return m_Axis;
}

void TRV_CMeshStyle::setAxis(int on) {
  assertWriteEnabled();
  m_Axis = on;
}

int TRV_CMeshStyle::getIsActual() const {
  assertReadEnabled();
  return m_IsActual;
}

void TRV_CMeshStyle::setIsActual(int on) {
  assertWriteEnabled();
  m_IsActual = on;
}

void TRV_CMeshStyle::setIntersec(const TRV_CMSEnums::Intersec& mode) {
  assertWriteEnabled();
  m_Intersec = mode;
}

void TRV_CMeshStyle::setCappedSupernatant(double value) {
  assertWriteEnabled();
  m_CappedSupernatant = value;
}

void TRV_CMeshStyle::setCappedGap(double value) {
  assertWriteEnabled();
  m_CappedGap = value;
}

void TRV_CMeshStyle::setUnit(const TRV_CNBEnums::Units& unit) {
  assertWriteEnabled();
  m_Unit = unit;
}

void TRV_CMeshStyle::setBendingDiamText(const CString& text) {
  assertWriteEnabled();
  m_BendingDiamText = text;
}

void TRV_CMeshStyle::setOverlap(const CString& text) {
  assertWriteEnabled();
  m_Overlap = text;
}

void TRV_CMeshStyle::setDistance(const CString& text) {
  assertWriteEnabled();
  m_Distance = text;
}

void TRV_CMeshStyle::setAlong(const CString& text) {
  assertWriteEnabled();
  m_Along = text;
}

void TRV_CMeshStyle::setAcross(const CString& text) {
  assertWriteEnabled();
  m_Across = text;
}

// Stored as given. The constructor appends "=" to the word it loads, for example "L/B" becomes
// "L/B=", so a caller that wants the sign must include it.
void TRV_CMeshStyle::setText4Dim(const CString& text) {
  assertWriteEnabled();
  m_Text4Dim = text;
}

void TRV_CMeshStyle::setStirrupB(const CString& text) {
  assertWriteEnabled();
  m_StirrupB = text;
}

void TRV_CMeshStyle::setStirrupBT(const CString& text) {
  assertWriteEnabled();
  m_StirrupBT = text;
}

void TRV_CMeshStyle::setStirrupBend(const CString& text) {
  assertWriteEnabled();
  m_StirrupBend = text;
}

int TRV_CMeshStyle::getLapPrecision() const {
  Adesk::Int32 precision = 0;
  // Copied bytewise because the block is a char array, which may not be read through an integer
  // pointer. Bytes 1, 0, 0, 0 give 1.
  std::memcpy(&precision, m_LapBytes, sizeof precision);  // little-endian as filed
  return precision;
}

void TRV_CMeshStyle::setLapPresicion(int precision) {
  assertWriteEnabled();
  setLapPresicionRaw(precision);
}

// Makes no write assertion, so the constructor can use it too. Only bytes 0 to 3 change; the text
// area behind them stays as it is.
void TRV_CMeshStyle::setLapPresicionRaw(int precision) {
  const Adesk::Int32 value = precision;
  std::memcpy(m_LapBytes, &value, sizeof value);
}

// ---- copying ----

void TRV_CMeshStyle::setData(const TRV_CMeshStyle* other) {
  assertWriteEnabled();
  // Without a source: the defaults of a new standard style, the companion's included.
  std::unique_ptr<TRV_CMeshStyle> defaults;
  // The temporary style lives until this method returns, so the reference below stays valid
  // throughout the copy.
  if (other == nullptr) defaults = std::make_unique<TRV_CMeshStyle>(kStandard);
  const TRV_CMeshStyle& source = other != nullptr ? *other : *defaults;

  // Takes the layer from getLayer rather than from the stored field, so with the companion loaded
  // its layer for the source style is what gets stored here.
  setLayer(source.getLayer());
  for (int i = 0; i < kNrOfLines; ++i) setMSLine(i, source.m_MSLine[i]);
  for (int i = 0; i < kNrOfTexts; ++i) setMSText(i, source.m_MSText[i]);
  setFrameForm(source.m_FrameForm);
  setAxis(source.m_Axis);
  setTiltAngle(source.m_TiltAngle);
  setAdjSize(source.m_AdjSize);
  setIntersec(source.m_Intersec);
  // Both lists are copied whole, which keeps their lengths equal even when the source has more or
  // fewer arrangements than this style.
  m_CA = source.m_CA;
  m_CALocationDist = source.m_CALocationDist;
  setCappedSupernatant(source.m_CappedSupernatant);
  setCappedGap(source.m_CappedGap);
  setUnit(source.m_Unit);
  setBendingDiamText(source.m_BendingDiamText);
  setOverlap(source.m_Overlap);
  setDistance(source.m_Distance);
  setAlong(source.m_Along);
  setAcross(source.m_Across);
  setText4Dim(source.m_Text4Dim);
  setStirrupB(source.m_StirrupB);
  setStirrupBT(source.m_StirrupBT);
  setStirrupBend(source.m_StirrupBend);
  setLapPresicion(source.getLapPrecision());
}

// ---- users ----

int TRV_CMeshStyle::isUsed(std::set<AcDbEntity*>* users) const {
  TRV_DAVTransactionManager scope(database());
  TRV_CPM<TRV_CMeshBarBase>* positions = trv_getPM();
  positions->start();
  while (positions->next()) {
    const TRV_CMeshBarBase* position = positions->current();
    // The conversion yields null when the position is of another kind; a position that is neither
    // a laid mesh nor a bar mark is passed over.
    if (const TRV_CMeshPlaced* placed = *position) {
      if (placed->getMS() != this) continue;
      // Without a set one hit settles the answer, so the walk stops here.
      if (users == nullptr) return 1;
      // The set holds the field, not the mesh: three meshes of one field using this style leave a
      // single entry.
      users->insert(const_cast<TRV_CMeshPlaced*>(placed)->getMeshFieldNc());
    } else if (const TRV_CBarMark* barMark = *position) {
      // One bar mark can have several views with different styles, so each is tested and only the
      // matching ones are collected.
      for (int i = 0; i < barMark->getNrOfViews(); ++i) {
        const TRV_CRcBMView* view = barMark->getViewNr(i);
        if (view == nullptr || view->getMeshStyle() != this) continue;
        if (users == nullptr) return 1;
        users->insert(const_cast<TRV_CRcBMView*>(view));
      }
    }
  }
  // Without a set, reaching this point means nothing matched. With one, the answer depends on its
  // contents, so callers should pass it in empty.
  return users != nullptr && !users->empty() ? 1 : 0;
}
