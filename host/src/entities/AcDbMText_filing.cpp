// Records of the multi-line text.
//   DWG: Point3d location, Vector3d normal, Vector3d direction, Int16 attachment, Int16
//        flow direction, Double text height, Double width, style (hard pointer), String
//        contents.
//   DXF: MTEXT (HostDxfCommon.h).
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbMText.h"
#include "AcGeMatrix3d.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
// DXF carries the contents in pieces of this many bytes: 3 groups, then the rest in a 1 group.
constexpr std::size_t kPiece = 250;

// Takes the plain integer, so that a value from a record is tested before it is cast to the
// enumeration. Both ends of the range are accepted.
bool validAttachment(int value) { return value >= AcDbMText::kTopLeft && value <= AcDbMText::kBottomRight; }
bool validFlow(int value) { return value >= AcDbMText::kLtoR && value <= AcDbMText::kByStyle; }
// The height must be above zero, while a width of zero is accepted. The finite tests matter
// because an infinite size would pass the comparisons alone.
bool validSizes(double height, double width) {
  return std::isfinite(height) && height > 0.0 && std::isfinite(width) && width >= 0.0;
}
}  // namespace

// The DWG record has no tags, so the order of these writes is the format. dwgInFields has to read
// the same types in the same order, after the base class part.
Acad::ErrorStatus AcDbMText::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_location);
  filer->writeVector3d(m_normal);
  filer->writeVector3d(m_direction);
  filer->writeInt16(static_cast<Adesk::Int16>(m_attachment));
  filer->writeInt16(static_cast<Adesk::Int16>(m_flowDirection));
  filer->writeDouble(m_textHeight);
  filer->writeDouble(m_width);
  filer->writeHardPointerId(m_style);
  filer->writeString(m_contents.c_str());
  return filer->filerStatus();
}

// Reads into locals, checks them, then assigns the members in one run. A short or invalid record
// therefore leaves the text's own fields as they were, though the base class part has been read by
// then.
Acad::ErrorStatus AcDbMText::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d location;
  AcGeVector3d normal, direction;
  Adesk::Int16 attachment = 0, flow = 0;
  double height = 0.0, width = 0.0;
  AcDbHardPointerId style;
  char* contents = nullptr;
  filer->readPoint3d(&location);
  filer->readVector3d(&normal);
  filer->readVector3d(&direction);
  filer->readInt16(&attachment);
  filer->readInt16(&flow);
  filer->readDouble(&height);
  filer->readDouble(&width);
  filer->readHardPointerId(&style);
  filer->readString(&contents);
  // The text is copied and the filer's buffer released before the first return below, so that a
  // rejected record does not leak it. A null buffer becomes an empty text.
  const std::string text = contents != nullptr ? contents : "";
  acad_free(contents);
  // One status test covers the whole run of reads. It comes before the value checks, so a filer
  // failure is reported as itself and not as a bad record.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableNormal(normal) || !usableNormal(direction) || !validAttachment(attachment) || !validFlow(flow) ||
      !validSizes(height, width))
    return badDwgRecord(filer);
  m_location = location;
  m_normal = normal;
  m_direction = direction;
  m_attachment = static_cast<AttachmentPoint>(attachment);
  m_flowDirection = static_cast<FlowDirection>(flow);
  m_textHeight = height;
  m_width = width;
  m_style = style;
  m_contents = text;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  filer->writeString(AcDb::kDxfSubclass, "AcDbMText");
  filer->writePoint3d(code(10), m_location);
  filer->writeDouble(code(40), m_textHeight);
  filer->writeDouble(code(41), m_width);
  filer->writeInt16(code(71), static_cast<Adesk::Int16>(m_attachment));
  filer->writeInt16(code(72), static_cast<Adesk::Int16>(m_flowDirection));
  std::size_t start = 0;
  // With 600 bytes this writes two 3 groups of 250 and leaves 100 for the 1 group. With exactly
  // 500 the 1 group is still written, holding an empty string.
  for (; m_contents.size() - start >= kPiece; start += kPiece)
    filer->writeString(code(3), m_contents.substr(start, kPiece).c_str());
  filer->writeString(code(1), m_contents.substr(start).c_str());
  // The style goes out by name, since the reader looks it up by name in its own database. An id
  // that yields no name is written as Standard.
  const std::string style = recordName(m_style);
  filer->writeString(code(7), style.empty() ? "Standard" : style.c_str());
  writeNormal(filer, m_normal);
  filer->writeVector3d(code(11), m_direction);
  return filer->filerStatus();
}

// Groups are tagged and may come in varying order, so what depends on several of them waits until
// the loop has ended. The members are assigned after the last check that can fail.
Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbMText"); es != Acad::eOk) return es;
  AcGePoint3d location;
  // These values stand when their group is absent. They pass validSizes, so a record without
  // groups 40 and 41 is still accepted.
  double height = 0.2, width = 0.0, rotation = 0.0;
  Adesk::Int32 attachment = kTopLeft, flow = kLtoR;
  std::string contents, piece, style;
  AcGeVector3d normal = AcGeVector3d::kZAxis, direction;
  bool hasDirection = false;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, location); break;
      case 40: ok = takeReal(item, height); break;
      case 41: ok = takeReal(item, width); break;
      case 71: ok = takeInt(item, attachment) && validAttachment(attachment); break;
      case 72: ok = takeInt(item, flow) && validFlow(flow); break;
      // Both groups append in order of arrival, which rebuilds the text because the writer puts
      // the 3 groups before the closing 1 group.
      case 1:
      case 3:
        ok = takeText(item, piece);
        contents += piece;
        break;
      case 7: ok = takeText(item, style); break;
      case 210: ok = takeVector(item, normal) && usableNormal(normal); break;
      // An unusable vector fails the record here. A good one takes precedence over the rotation of
      // group 50, whichever of the two comes first.
      case 11: ok = hasDirection = takeVector(item, direction) && usableNormal(direction); break;
      case 50: ok = takeReal(item, rotation); break;
      default: break;  // 42/43 measured sizes, 44/73 line spacing, 46, 90 and background groups
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  // The loop ends both at the end of the entity and on a read failure; es tells them apart.
  if (es != Acad::eOk) return es;
  if (!validSizes(height, width)) return badDxfRecord(filer, 40);
  // Done after the loop because the normal may arrive later than the rotation. With a normal along
  // Z, a rotation of 90 degrees gives the direction (0, 1, 0).
  if (!hasDirection) {
    // The rotation turns the text from the X axis of the plane's object coordinates.
    const double angle = toRadians(rotation);
    direction = AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d(std::cos(angle), std::sin(angle), 0.0);
  }
  m_location = location;
  m_textHeight = height;
  m_width = width;
  m_attachment = static_cast<AttachmentPoint>(attachment);
  m_flowDirection = static_cast<FlowDirection>(flow);
  m_contents = contents;
  const AcDbDatabase* db = namesDatabase(this);
  // A missing or unknown style name falls back to Standard. Without a database there is no table
  // to search and the id stays null.
  AcDbObjectId styleId = db != nullptr ? findRecord(db->textStyleTableId(), style) : AcDbObjectId::kNull;
  if (styleId.isNull() && db != nullptr) styleId = findRecord(db->textStyleTableId(), "Standard");
  m_style = styleId;
  m_normal = normal;
  m_direction = direction;
  return Acad::eOk;
}
