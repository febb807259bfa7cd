// Records of the text.
//   DWG: Point3d position, Point3d alignment point, String text, style (hard pointer),
//        Double height, rotation, width factor, oblique angle, thickness, Vector3d normal,
//        Int16 horizontal mode, Int16 vertical mode, Int16 generation flags (2 backward, 4
//        upside down).
//   DXF: TEXT (HostDxfCommon.h): two AcDbText parts; attribute definitions share the first.
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbText.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
bool validHorizontal(int mode) { return mode >= AcDb::kTextLeft && mode <= AcDb::kTextFit; }
bool validVertical(int mode) { return mode >= AcDb::kTextBase && mode <= AcDb::kTextTop; }
// Backward (2) and upside down (4); nothing else.
bool validGeneration(int flags) { return (flags & ~6) == 0; }
// The finite test keeps out infinity, which would pass the comparisons. A height of zero is valid,
// a width factor of zero is not.
bool validSizes(double height, double widthFactor) {
  return std::isfinite(height) && height >= 0.0 && std::isfinite(widthFactor) && widthFactor > 0.0;
}

// The name written for a style: texts without one use the drawing's "Standard".
std::string styleName(AcDbObjectId style) {
  std::string name = recordName(style);
  return name.empty() ? std::string("Standard") : name;
}
}  // namespace

// The fields carry no tags, so this order must match dwgInFields exactly. The generation flags
// stay last because the reader treats them as optional.
Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_position);
  filer->writePoint3d(m_alignmentPoint);
  filer->writeString(m_text.c_str());
  filer->writeHardPointerId(m_style);
  filer->writeDouble(m_height);
  filer->writeDouble(m_rotation);
  filer->writeDouble(m_widthFactor);
  filer->writeDouble(m_oblique);
  filer->writeDouble(m_thickness);
  filer->writeVector3d(m_normal);
  filer->writeInt16(static_cast<Adesk::Int16>(m_horizontalMode));
  filer->writeInt16(static_cast<Adesk::Int16>(m_verticalMode));
  filer->writeInt16(m_generation);
  return filer->filerStatus();
}

// Reads everything into locals, checks it, and only then assigns, so a record that fails leaves
// the text's own fields unchanged. The base class has read its part by then.
Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d position, alignment;
  char* text = nullptr;
  AcDbHardPointerId style;
  double height = 0.0, rotation = 0.0, widthFactor = 0.0, oblique = 0.0, thickness = 0.0;
  AcGeVector3d normal;
  // Generation stays 0, neither backward nor upside down, when the record ends before the flags.
  Adesk::Int16 horizontal = 0, vertical = 0, generation = 0;
  filer->readPoint3d(&position);
  filer->readPoint3d(&alignment);
  filer->readString(&text);
  // The text is copied before the buffer that readString handed over is freed; the null case is a
  // string that was never delivered.
  const std::string textString = text != nullptr ? text : "";
  acad_free(text);
  filer->readHardPointerId(&style);
  filer->readDouble(&height);
  filer->readDouble(&rotation);
  filer->readDouble(&widthFactor);
  filer->readDouble(&oblique);
  filer->readDouble(&thickness);
  filer->readVector3d(&normal);
  filer->readInt16(&horizontal);
  filer->readInt16(&vertical);
  // Records of .cdw files written before texts kept their generation flags end here.
  if (filer->filerStatus() == Acad::eOk && recordHasMoreItems(filer)) filer->readInt16(&generation);
  // The filer's status is looked at before the values. After a failed read the locals may still
  // hold their starting values, and a width factor of 0.0 would then be reported as a bad record,
  // hiding the real error.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!validSizes(height, widthFactor) || !usableNormal(normal) || !validHorizontal(horizontal) ||
      !validVertical(vertical) || !validGeneration(generation))
    return badDwgRecord(filer);
  m_position = position;
  m_alignmentPoint = alignment;
  m_text = textString;
  m_style = style;
  m_height = height;
  m_rotation = rotation;
  m_widthFactor = widthFactor;
  m_oblique = oblique;
  m_thickness = thickness;
  m_normal = normal;
  // The casts rely on the range checks above; the modes are plain integers until then.
  m_horizontalMode = static_cast<AcDb::TextHorzMode>(horizontal);
  m_verticalMode = static_cast<AcDb::TextVertMode>(vertical);
  m_generation = generation;
  return Acad::eOk;
}

// Writes the first AcDbText part. The vertical mode is not in it; dxfOutFields adds that in a
// second part.
Acad::ErrorStatus AcDbText::dxfOutTextPart(AcDbDxfFiler* filer) const {
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  filer->writeString(AcDb::kDxfSubclass, "AcDbText");
  // Thickness is left out at zero even when the filer asks for default values, unlike the groups
  // further down.
  if (m_thickness != 0.0) filer->writeDouble(code(39), m_thickness);
  // Points are written in the coordinate system given by the normal, so they can be read back only
  // together with group 210.
  filer->writePoint3d(code(10), worldToObject(m_position, m_normal));
  filer->writeDouble(code(40), m_height);
  filer->writeString(code(1), m_text.c_str());
  // Groups at their defaults only where the filer wants them, as common writers write text.
  const bool all = filer->includesDefaultValues();
  // Angles are kept in radians but written in degrees: a quarter turn goes out as 90.
  if (all || m_rotation != 0.0) filer->writeDouble(code(50), toDegrees(m_rotation));
  if (all || m_widthFactor != 1.0) filer->writeDouble(code(41), m_widthFactor);
  if (all || m_oblique != 0.0) filer->writeDouble(code(51), toDegrees(m_oblique));
  const std::string style = styleName(m_style);
  if (all || style != "Standard") filer->writeString(code(7), style.c_str());
  if (all || m_generation != 0) filer->writeInt16(code(71), m_generation);
  if (all || m_horizontalMode != AcDb::kTextLeft)
    filer->writeInt16(code(72), static_cast<Adesk::Int16>(m_horizontalMode));
  // The alignment point means something only for the other alignments.
  if (!isDefaultAlignment()) filer->writePoint3d(code(11), worldToObject(m_alignmentPoint, m_normal));
  writeNormal(filer, m_normal);
  return filer->filerStatus();
}

// Reads the part written by dxfOutTextPart. As in the DWG reader, the fields are assigned only
// after the whole part has been read and checked. The vertical mode is not touched here.
Acad::ErrorStatus AcDbText::dxfInTextPart(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbText"); es != Acad::eOk) return es;
  AcGePoint3d position, alignment;
  bool hasAlignment = false;
  std::string text, style;
  // The starting values stand in for groups the writer may omit, so they have to agree with its
  // defaults: width factor 1, angles and thickness 0, normal along Z.
  double height = 0.0, rotation = 0.0, widthFactor = 1.0, oblique = 0.0, thickness = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  Adesk::Int32 horizontal = 0, generation = 0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // Groups are accepted in whatever order they come, and codes not listed are skipped. A listed
  // group with an unusable value ends the read.
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 39: ok = takeReal(item, thickness); break;
      case 10: ok = takePoint(item, position); break;
      case 40: ok = takeReal(item, height); break;
      case 1: ok = takeText(item, text); break;
      case 50: ok = takeReal(item, rotation); break;
      case 41: ok = takeReal(item, widthFactor); break;
      case 51: ok = takeReal(item, oblique); break;
      case 7: ok = takeText(item, style); break;
      // The range is checked on the 32-bit value, before it is narrowed to the enum.
      case 72: ok = takeInt(item, horizontal) && validHorizontal(horizontal); break;
      // Remembers that the point was present, since a point at the origin could not be told from a
      // missing one by its value.
      case 11: ok = hasAlignment = takePoint(item, alignment); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      case 71: ok = takeInt(item, generation) && validGeneration(generation); break;
      default: break;
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (!validSizes(height, widthFactor)) return badDxfRecord(filer, 40);
  // Conversion has to wait for the end of the loop: the writer puts the normal after the points,
  // so while group 10 is being read the normal may still be the default.
  m_position = objectToWorld(position, normal);
  // Without group 11, which the writer omits for default alignment, both points coincide, as after
  // construction.
  m_alignmentPoint = hasAlignment ? objectToWorld(alignment, normal) : m_position;
  m_text = text;
  const AcDbDatabase* db = namesDatabase(this);
  // Looks the style up by name and falls back to "Standard" when no record is found. Without a
  // database there is no table to search, and the style stays null.
  AcDbObjectId styleId = db != nullptr ? findRecord(db->textStyleTableId(), style) : AcDbObjectId::kNull;
  if (styleId.isNull() && db != nullptr) styleId = findRecord(db->textStyleTableId(), "Standard");
  m_style = styleId;
  m_height = height;
  m_rotation = toRadians(rotation);
  m_widthFactor = widthFactor;
  m_oblique = toRadians(oblique);
  m_thickness = thickness;
  m_normal = normal;
  m_horizontalMode = static_cast<AcDb::TextHorzMode>(horizontal);
  m_generation = static_cast<Adesk::Int16>(generation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = dxfOutTextPart(filer); es != Acad::eOk) return es;
  // The marker is written even if group 73 is then omitted, because dxfInFields expects the second
  // part to begin with it.
  filer->writeString(AcDb::kDxfSubclass, "AcDbText");
  if (filer->includesDefaultValues() || m_verticalMode != AcDb::kTextBase)
    filer->writeInt16(static_cast<AcDb::DxfCode>(73), static_cast<Adesk::Int16>(m_verticalMode));
  return filer->filerStatus();
}

// Follows the order of dxfOutFields: entity data, first text part, second text part. Each step
// starts where the one before stopped reading, so none can be moved.
Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = dxfInTextPart(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbText"); es != Acad::eOk) return es;
  // Zero is the baseline mode and remains when group 73 is absent.
  Adesk::Int32 vertical = 0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    // Other groups in this part are passed over without an error.
    if (item.restype == 73 && !(takeInt(item, vertical) && validVertical(vertical)))
      return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  m_verticalMode = static_cast<AcDb::TextVertMode>(vertical);
  return Acad::eOk;
}
