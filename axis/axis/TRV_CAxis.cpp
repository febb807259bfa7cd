// The grid axis: registration, construction, accessors and the property copy.
#include "TRV_CAxis.h"

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "TRV_CAxisRightClick.h"
#include "gl_tolerances.h"

// Holds the state of a straight, labelled curve that lives in a drawing database and guards access
// to it. The accessors check the object's open state before touching a field, while assignment
// copies fields directly and leaves that check to the caller. Copying properties goes through the
// target's setters, so the target must be open for write. The values set here are what the display
// code later reads to size, place and orient the line, circles and labels.
HOST_RX_DEFINE_MEMBERS(TRV_CAxis);
// Proxy flags 0x3ff: a proxy of an axis may be edited in every way.
HOST_RX_DEFINE_RXINIT(TRV_CAxis, AcDbCurve, 25, 76, 0x3ff, "TRV_AXIS", "TRVIAXIS_DBX");

TRV_CAxisRightClick* TRV_CAxis::ms_protExt = nullptr;

namespace {

constexpr CLSID kClassId = {0x1D03E9DF, 0x3AEF, 0x4FEB, {0x81, 0x53, 0x2B, 0x56, 0x3D, 0x90, 0x28, 0x9D}};

}  // namespace

// Without a working database both ids stay null; labelStyle then cannot open the style and sets
// only the text size.
TRV_CAxis::TRV_CAxis() {
  // The working drawing's current text style and its CONTINUOUS linetype, for symbols and labels.
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
    m_TextStyleId = db->textstyle();
    m_ContinuousLinetypeId = db->continuousLinetype();
  }
}

// Delegating first fills in the style and linetype ids; the normal stays (0, 0, 1) whatever the
// direction of the points.
TRV_CAxis::TRV_CAxis(const AcGePoint3d& startPoint, const AcGePoint3d& endPoint) : TRV_CAxis() {
  m_StartPoint = startPoint;
  m_EndPoint = endPoint;
}

TRV_CAxis::~TRV_CAxis() = default;

// Base-class entity properties are not assigned here. m_ReservedBlock is left out too, being
// initialised from this object's own m_Reserved. A new field has to be added to this list by hand.
TRV_CAxis& TRV_CAxis::operator=(const TRV_CAxis& other) {
  if (this == &other) return *this;
  m_StartPoint = other.m_StartPoint;
  m_EndPoint = other.m_EndPoint;
  m_ExplTurnText = other.m_ExplTurnText;
  m_Normal = other.m_Normal;
  m_dTHmm = other.m_dTHmm;
  m_PosNumber = other.m_PosNumber;
  m_TextStyleId = other.m_TextStyleId;
  m_TextColorIndex = other.m_TextColorIndex;
  m_SymbolType = other.m_SymbolType;
  m_CaptionStart = other.m_CaptionStart;
  m_CaptionEnd = other.m_CaptionEnd;
  m_AngleZero = other.m_AngleZero;
  m_Size = other.m_Size;
  m_ContinuousLinetypeId = other.m_ContinuousLinetypeId;
  m_StartCentre = other.m_StartCentre;
  m_EndCentre = other.m_EndCentre;
  m_Reserved[0] = other.m_Reserved[0];
  return *this;
}

// ---- accessors ----

AcGePoint3d TRV_CAxis::startPoint() const {
  assertReadEnabled();
  return m_StartPoint;
}

int TRV_CAxis::setStartPoint(const AcGePoint3d& point) {
  // Comes before the change because the write check also saves the old state for undo; the other
  // setters keep the same order.
  assertWriteEnabled();
  m_StartPoint = point;
  return 0;
}

AcGePoint3d TRV_CAxis::endPoint() const {
  assertReadEnabled();
  return m_EndPoint;
}

int TRV_CAxis::setEndPoint(const AcGePoint3d& point) {
  assertWriteEnabled();
  m_EndPoint = point;
  return 0;
}

AcGeVector3d TRV_CAxis::normal() const {
  assertReadEnabled();
  return m_Normal;
}

// The vector is not normalised, and only z equal to -1 within tolerance is turned: (0, 0, -1)
// becomes (0, 0, 1), but (0.6, 0, -0.8) is stored as given.
int TRV_CAxis::setNormal(const AcGeVector3d& normal) {
  assertWriteEnabled();
  m_Normal = normal;
  // An axis seen from below is kept as seen from above.
  if (gl_equal(normal.z, -1.0)) m_Normal.z = 1.0;
  return 0;
}

double TRV_CAxis::dTHmm() const {
  assertReadEnabled();
  return m_dTHmm;
}

int TRV_CAxis::setDTHmm(double height) {
  assertWriteEnabled();
  // commonDraw multiplies this by the label scale: a height of 5 at a scale of 0.1 gives text 0.5
  // drawing units high.
  m_dTHmm = height;
  return 0;
}

CString TRV_CAxis::posNumber() const {
  assertReadEnabled();
  return m_PosNumber;
}

int TRV_CAxis::setPosNumber(const CString& label) {
  assertWriteEnabled();
  m_PosNumber = label;
  return 0;
}

AcDbObjectId TRV_CAxis::textStyleId() const {
  assertReadEnabled();
  return m_TextStyleId;
}

int TRV_CAxis::setTextStyleId(const AcDbObjectId& id) {
  assertWriteEnabled();
  m_TextStyleId = id;
  return 0;
}

int TRV_CAxis::textColorIndex() const {
  assertReadEnabled();
  return m_TextColorIndex;
}

int TRV_CAxis::setTextColorIndex(int index) {
  assertWriteEnabled();
  // Narrowed to 16 bits without a range check, so 65537 would be stored as 1.
  m_TextColorIndex = static_cast<Adesk::UInt16>(index);
  return 0;
}

int TRV_CAxis::symbolType() const {
  assertReadEnabled();
  return m_SymbolType;
}

int TRV_CAxis::setSymbolType(int kind) {
  assertWriteEnabled();
  // Any value other than kSymbolCircle draws the labels without circles.
  m_SymbolType = static_cast<Adesk::UInt16>(kind);
  return 0;
}

int TRV_CAxis::captionStart() const {
  assertReadEnabled();
  return m_CaptionStart;
}

int TRV_CAxis::setCaptionStart(int on) {
  assertWriteEnabled();
  m_CaptionStart = on;
  return 0;
}

int TRV_CAxis::captionEnd() const {
  assertReadEnabled();
  return m_CaptionEnd;
}

int TRV_CAxis::setCaptionEnd(int on) {
  assertWriteEnabled();
  m_CaptionEnd = on;
  return 0;
}

int TRV_CAxis::angleZero() const {
  assertReadEnabled();
  return m_AngleZero;
}

int TRV_CAxis::setAngleZero(int on) {
  assertWriteEnabled();
  m_AngleZero = on;
  return 0;
}

int TRV_CAxis::size() const {
  assertReadEnabled();
  return m_Size;
}

int TRV_CAxis::setSize(int on) {
  assertWriteEnabled();
  // Zero makes symbolRadius measure at least "MMM", so a label "A" gets a three-character circle;
  // nonzero fits the circle to the one character.
  m_Size = on;
  return 0;
}

// ---- properties and frame ----

Acad::ErrorStatus TRV_CAxis::copyProps(TRV_CAxis*& target) const {
  target->setNormal(m_Normal);
  target->setDTHmm(m_dTHmm);
  target->setTextColorIndex(m_TextColorIndex);
  target->setTextStyleId(m_TextStyleId);
  target->setPosNumber(m_PosNumber);
  target->setSymbolType(m_SymbolType);
  target->setCaptionStart(m_CaptionStart);
  target->setCaptionEnd(m_CaptionEnd);
  target->setAngleZero(m_AngleZero);
  target->setSize(m_Size);
  // Runs last and supplies the only status returned; if it fails, the target already has the
  // values set above.
  return target->setPropertiesFrom(this);
}

void TRV_CAxis::getEcs(AcGeMatrix3d& ecs) const {
  const AcGeVector3d x = (m_EndPoint - m_StartPoint).normal();
  // Y is normal cross x: an axis along (1, 0, 0) with normal (0, 0, 1) gets y = (0, 1, 0).
  ecs.setCoordSystem(m_StartPoint, x, m_Normal.crossProduct(x), m_Normal);
}

Acad::ErrorStatus TRV_CAxis::getClassID(CLSID* classId) const {
  // A null pointer is skipped and still answered with eOk.
  if (classId != nullptr) *classId = kClassId;
  return Acad::eOk;
}
