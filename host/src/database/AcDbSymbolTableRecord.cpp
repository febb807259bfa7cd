// The symbol table record base and the records of the layer, linetype, text style,
// dimension style, viewport, application, view and UCS tables.
#include "AcDbSymbolTableRecord.h"

#include <cmath>
#include <cstring>

#include "AcDbSymbolTable.h"
#include "AcRxClass.h"
#include "HostSymbolTables.h"

HOST_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbLayerTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbLinetypeTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbTextStyleTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbDimStyleTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbViewportTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbRegAppTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbViewTableRecord)
HOST_RX_DEFINE_MEMBERS(AcDbUCSTableRecord)

// ---- AcDbSymbolTableRecord ----

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

// The pointer leads into m_name, so it holds only until the record is renamed or destroyed.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const char*& name) const {
  name = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
  // Gives a copy in place of a pointer into m_name, so a later rename does not affect it.
  name = hostAllocatedCopy(m_name);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* name) {
  if (name == nullptr || *name == '\0') return Acad::eInvalidInput;
  // The owner is a table only after add has set it. Before that there is nothing to compare with,
  // and any name that is not empty is accepted; add then makes the duplicate check itself.
  if (const auto* table = dynamic_cast<const AcDbSymbolTable*>(ownerId().hostObject())) {
    AcDbObjectId holder;
    // A record may be given the name it already has, because the holder found is then the record
    // itself. Erased records are not found by this lookup, so their names do not clash.
    if (table->getAt(name, holder) == Acad::eOk && holder != objectId()) return Acad::eDuplicateKey;
  }
  assertWriteEnabled();
  m_name = name;
  return Acad::eOk;
}

// Names that came in from an external reference have the form drawing|name, so the bar alone marks
// a dependent record.
bool AcDbSymbolTableRecord::isDependent() const { return m_name.find('|') != std::string::npos; }

Acad::ErrorStatus acdbSetReferenced(AcDbObjectId blockId) {
  if (blockId.isNull()) return Acad::eNullObjectId;
  AcDbObject* object = blockId.hostObject();
  // An id that has no object behind it gives the same status as a null id. The erased test comes
  // before the cast, so an erased object reports eWasErased whatever its class.
  if (object == nullptr) return Acad::eNullObjectId;
  if (object->isErased()) return Acad::eWasErased;
  auto* record = AcDbSymbolTableRecord::cast(object);
  if (record == nullptr) return Acad::eNotThatKindOfClass;
  record->hostSetReferenced();
  return Acad::eOk;
}

// ---- AcDbLayerTableRecord ----

AcDbLayerTableRecord::AcDbLayerTableRecord() = default;
AcDbLayerTableRecord::~AcDbLayerTableRecord() = default;

// The write check comes before the change, as in the other setters here, so that a record not open
// for write is stopped before its field is touched.
void AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  assertWriteEnabled();
  m_frozen = frozen;
}

void AcDbLayerTableRecord::setIsOff(bool off) {
  assertWriteEnabled();
  m_off = off;
}

void AcDbLayerTableRecord::setIsLocked(bool locked) {
  assertWriteEnabled();
  m_locked = locked;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  assertWriteEnabled();
  m_color = color;
}

// The id is stored without a check. A null one is replaced by the continuous linetype if the layer
// is added to a table afterwards.
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  assertWriteEnabled();
  m_linetypeId = id;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
  assertWriteEnabled();
  m_lineWeight = weight;
  return Acad::eOk;
}

// ---- AcDbLinetypeTableRecord ----

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() = default;

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const char*& text) const {
  text = m_comments.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(char*& text) const {
  text = hostAllocatedCopy(m_comments);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const char* text) {
  assertWriteEnabled();
  // A null text clears the comments; assigning a null pointer to a std::string would be undefined.
  m_comments = text ? text : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setPatternLength(double length) {
  // Written as a negated comparison so that NaN is refused too: NaN >= 0.0 is false, while a test
  // for length < 0.0 would let NaN pass.
  if (!(length >= 0.0)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_patternLength = length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count) {
  if (count < 0 || count > kMaxDashes) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Existing dashes keep their values and new ones start at 0.0: 0.5, -0.25 resized to 3 becomes
  // 0.5, -0.25, 0.0, and resized to 1 becomes 0.5.
  m_dashes.resize(static_cast<std::size_t>(count), 0.0);
  return Acad::eOk;
}

// An index out of range gives 0.0, which is also a valid length (a dot), so callers must compare
// the index with numDashes() to tell the two apart.
double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  return index >= 0 && index < numDashes() ? m_dashes[static_cast<std::size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
  // The sign is free, since a negative length is a gap in the pattern. The dash must already
  // exist: setNumDashes comes first.
  if (index < 0 || index >= numDashes() || !std::isfinite(length)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_dashes[static_cast<std::size_t>(index)] = length;
  return Acad::eOk;
}

// ---- AcDbTextStyleTableRecord ----

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;
AcDbTextStyleTableRecord::~AcDbTextStyleTableRecord() = default;

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  // Zero is valid and means that the style fixes no height.
  if (!(size >= 0.0)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_textSize = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale) {
  // Unlike the text size, zero is refused here, and the negated comparison refuses NaN as well.
  if (!(scale > 0.0)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_xScale = scale;
  return Acad::eOk;
}

// The angle is in radians; the DXF code converts it to and from degrees.
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle) {
  assertWriteEnabled();
  m_obliquingAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const char*& name) const {
  name = m_fileName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(char*& name) const {
  name = hostAllocatedCopy(m_fileName);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const char* name) {
  assertWriteEnabled();
  // Null clears the file name, as in setComments.
  m_fileName = name ? name : "";
  return Acad::eOk;
}

// ---- AcDbDimStyleTableRecord ----

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() = default;
AcDbDimStyleTableRecord::~AcDbDimStyleTableRecord() = default;

namespace {

// Shared by the setters below. The caller works out valid beforehand, and a refused value returns
// before the write check, so the record is left alone. T is deduced from both member and value, so
// a setter's parameter must have exactly the type of its field.
template <typename T>
Acad::ErrorStatus setChecked(AcDbObject* record, T& member, const T& value, bool valid) {
  if (!valid) return Acad::eInvalidInput;
  record->assertWriteEnabled();
  member = value;
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDimStyleTableRecord::setDimscale(double value) {
  return setChecked(this, m_dimscale, value, value >= 0.0);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxt(double value) {
  return setChecked(this, m_dimtxt, value, value >= 0.0);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimclrd(const AcCmColor& value) {
  return setChecked(this, m_dimclrd, value, true);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimclrt(const AcCmColor& value) {
  return setChecked(this, m_dimclrt, value, true);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimlwd(AcDb::LineWeight value) {
  return setChecked(this, m_dimlwd, value, true);
}
// The DWG and DXF readers hold this value to the same range, 0 to 8, so the limits have to change
// together.
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimdec(int value) {
  return setChecked(this, m_dimdec, value, value >= 0 && value <= 8);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimaltd(int value) {
  return setChecked(this, m_dimaltd, value, value >= 0 && value <= 8);
}
// A zero character is refused here, although the DXF reader keeps a 0 found in a file.
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimdsep(char value) {
  return setChecked(this, m_dimdsep, value, value != '\0');
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimlfac(double value) {
  return setChecked(this, m_dimlfac, value, true);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimrnd(double value) {
  return setChecked(this, m_dimrnd, value, value >= 0.0);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxsty(AcDbObjectId value) {
  return setChecked(this, m_dimtxsty, value, true);
}

// ---- AcDbViewportTableRecord ----

AcDbViewportTableRecord::AcDbViewportTableRecord() = default;
AcDbViewportTableRecord::~AcDbViewportTableRecord() = default;

void AcDbViewportTableRecord::setCenterPoint(const AcGePoint2d& point) {
  assertWriteEnabled();
  m_centerPoint = point;
}

void AcDbViewportTableRecord::setHeight(double height) {
  assertWriteEnabled();
  m_height = height;
}

// Width and height are stored apart. DXF holds the height and the ratio of the two, so both fields
// enter into what is written there.
void AcDbViewportTableRecord::setWidth(double width) {
  assertWriteEnabled();
  m_width = width;
}

void AcDbViewportTableRecord::setViewDirection(const AcGeVector3d& direction) {
  assertWriteEnabled();
  m_viewDirection = direction;
}

void AcDbViewportTableRecord::setTarget(const AcGePoint3d& target) {
  assertWriteEnabled();
  m_target = target;
}

// In radians, like the obliquing angle of a text style.
void AcDbViewportTableRecord::setViewTwist(double angle) {
  assertWriteEnabled();
  m_viewTwist = angle;
}

// ---- the records modelled by their name only ----

AcDbRegAppTableRecord::AcDbRegAppTableRecord() : HostNameOnlyRecord("AcDbRegAppTableRecord") {}
AcDbRegAppTableRecord::~AcDbRegAppTableRecord() = default;

// The text passed to the base becomes the DXF subclass marker, both written and expected on
// reading. Changing it would make records in existing files fail to read.
AcDbViewTableRecord::AcDbViewTableRecord() : HostNameOnlyRecord("AcDbViewTableRecord") {}
AcDbViewTableRecord::~AcDbViewTableRecord() = default;

AcDbUCSTableRecord::AcDbUCSTableRecord() : HostNameOnlyRecord("AcDbUCSTableRecord") {}
AcDbUCSTableRecord::~AcDbUCSTableRecord() = default;
