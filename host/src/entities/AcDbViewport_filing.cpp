// Records of the paper-space viewport.
//   DWG: Point3d centre, Double height, Double width, Int16 number, Bool perspective,
//        Vector3d view direction, Point2d view centre, Point3d view target, Double twist,
//        Double view height, Double lens length, Bool non-rectangular clipping, clip entity
//        (hard pointer), Point3d UCS origin, Vector3d UCS X axis, Vector3d UCS Y axis, Bool on.
//   DXF: VIEWPORT (HostDxfCommon.h); 68 (status) is 0 for a viewport that is off, else its place
//        in the stacking order (the status read is kept for what it tells of the layout's own
//        viewport).
#include <cmath>
#include <limits>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbViewport.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
constexpr Adesk::Int32 kPerspective = 0x1;
constexpr Adesk::Int32 kNonRectClip = 0x10000;

bool usableSizes(double height, double width, double viewHeight) {
  return height >= 0.0 && width >= 0.0 && std::isfinite(viewHeight) && viewHeight > 0.0;
}

// The stacking order a viewport that is on has, as CAD hosts write it: 1 for the layout's own
// viewport, 2, 3, ... for its views. A layout numbers its viewports in that order, and the
// number, unlike the status read, is in both records: a drawing writes the same status whether
// it came through DXF or the native format. A file's own status goes back as the file gave it
// (DxfKeptGroups.h). A viewport no layout numbered is written as the active one.
Adesk::Int16 stackingStatus(int number) {
  return number >= 1 && number <= std::numeric_limits<Adesk::Int16>::max() ? static_cast<Adesk::Int16>(number) : 1;
}
}  // namespace

Acad::ErrorStatus AcDbViewport::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writePoint3d(m_center);
  filer->writeDouble(m_height);
  filer->writeDouble(m_width);
  filer->writeInt16(static_cast<Adesk::Int16>(m_number));
  filer->writeBool(m_perspective);
  filer->writeVector3d(m_viewDirection);
  filer->writePoint2d(m_viewCenter);
  filer->writePoint3d(m_viewTarget);
  filer->writeDouble(m_twistAngle);
  filer->writeDouble(m_viewHeight);
  filer->writeDouble(m_lensLength);
  filer->writeBool(m_nonRectClip);
  filer->writeHardPointerId(m_clipEntity);
  filer->writePoint3d(m_ucsOrigin);
  filer->writeVector3d(m_ucsXAxis);
  filer->writeVector3d(m_ucsYAxis);
  filer->writeBool(m_on);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewport::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer); es != Acad::eOk) return es;
  AcGePoint3d center, target, ucsOrigin;
  double height = 0.0, width = 0.0, twist = 0.0, viewHeight = 0.0, lensLength = 0.0;
  Adesk::Int16 number = 0;
  bool perspective = false, nonRectClip = false, on = true;
  AcGeVector3d direction, ucsX, ucsY;
  AcGePoint2d viewCenter;
  AcDbHardPointerId clipEntity;
  filer->readPoint3d(&center);
  filer->readDouble(&height);
  filer->readDouble(&width);
  filer->readInt16(&number);
  filer->readBool(&perspective);
  filer->readVector3d(&direction);
  filer->readPoint2d(&viewCenter);
  filer->readPoint3d(&target);
  filer->readDouble(&twist);
  filer->readDouble(&viewHeight);
  filer->readDouble(&lensLength);
  filer->readBool(&nonRectClip);
  filer->readHardPointerId(&clipEntity);
  filer->readPoint3d(&ucsOrigin);
  filer->readVector3d(&ucsX);
  filer->readVector3d(&ucsY);
  filer->readBool(&on);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!usableSizes(height, width, viewHeight) || !usableNormal(direction) || !usableNormal(ucsX) ||
      !usableNormal(ucsY))
    return badDwgRecord(filer);
  m_center = center;
  m_height = height;
  m_width = width;
  m_number = number;
  m_perspective = perspective;
  m_viewDirection = direction;
  m_viewCenter = viewCenter;
  m_viewTarget = target;
  m_twistAngle = twist;
  m_viewHeight = viewHeight;
  m_lensLength = lensLength;
  m_nonRectClip = nonRectClip;
  m_clipEntity = clipEntity;
  m_ucsOrigin = ucsOrigin;
  m_ucsXAxis = ucsX;
  m_ucsYAxis = ucsY;
  m_on = on;
  m_status = on ? 1 : 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  filer->writeString(AcDb::kDxfSubclass, "AcDbViewport");
  filer->writePoint3d(code(10), m_center);
  filer->writeDouble(code(40), m_width);
  filer->writeDouble(code(41), m_height);
  filer->writeInt16(code(68), m_on ? stackingStatus(m_number) : Adesk::Int16{0});
  filer->writeInt16(code(69), static_cast<Adesk::Int16>(m_number));
  filer->writePoint2d(code(12), m_viewCenter);
  filer->writePoint2d(code(13), AcGePoint2d(0.0, 0.0));
  filer->writePoint2d(code(14), AcGePoint2d(10.0, 10.0));
  filer->writePoint2d(code(15), AcGePoint2d(10.0, 10.0));
  filer->writeVector3d(code(16), m_viewDirection);
  filer->writePoint3d(code(17), m_viewTarget);
  filer->writeDouble(code(42), m_lensLength);
  filer->writeDouble(code(43), 0.0);
  filer->writeDouble(code(44), 0.0);
  filer->writeDouble(code(45), m_viewHeight);
  filer->writeDouble(code(50), 0.0);
  filer->writeDouble(code(51), toDegrees(m_twistAngle));
  filer->writeInt16(code(72), 1000);
  filer->writeInt32(code(90), (m_perspective ? kPerspective : 0) | (m_nonRectClip ? kNonRectClip : 0));
  if (!m_clipEntity.isNull()) filer->writeHardPointerId(code(340), m_clipEntity);
  filer->writeInt16(code(281), 0);
  filer->writeInt16(code(71), 1);
  filer->writeInt16(code(74), 0);
  filer->writePoint3d(code(110), m_ucsOrigin);
  filer->writeVector3d(code(111), m_ucsXAxis);
  filer->writeVector3d(code(112), m_ucsYAxis);
  filer->writeInt16(code(79), 0);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbViewport::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbViewport"); es != Acad::eOk) return es;
  AcGePoint3d center, target, ucsOrigin, point;
  double height = 0.0, width = 0.0, twist = 0.0, viewHeight = 1.0, lensLength = 50.0;
  Adesk::Int32 number = -1, status = 0, onStatus = 1;
  AcGeVector3d direction = AcGeVector3d::kZAxis, ucsX = AcGeVector3d::kXAxis, ucsY(0.0, 1.0, 0.0);
  AcGePoint2d viewCenter;
  AcDbObjectId clipEntity;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 10: ok = takePoint(item, center); break;
      case 40: ok = takeReal(item, width); break;
      case 41: ok = takeReal(item, height); break;
      case 68: ok = takeInt(item, onStatus); break;
      case 69: ok = takeInt(item, number); break;
      case 12:
        ok = takePoint(item, point);
        viewCenter.set(point.x, point.y);
        break;
      case 16: ok = takeVector(item, direction) && usableNormal(direction); break;
      case 17: ok = takePoint(item, target); break;
      case 42: ok = takeReal(item, lensLength); break;
      case 45: ok = takeReal(item, viewHeight); break;
      case 51: ok = takeReal(item, twist); break;
      case 90: ok = takeInt(item, status); break;
      case 340: ok = takeId(item, clipEntity); break;
      case 110: ok = takePoint(item, ucsOrigin); break;
      case 111: ok = takeVector(item, ucsX) && usableNormal(ucsX); break;
      case 112: ok = takeVector(item, ucsY) && usableNormal(ucsY); break;
      default: break;  // snap and grid, clip planes, render and UCS settings
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  if (!usableSizes(height, width, viewHeight)) return badDxfRecord(filer, 45);
  m_center = center;
  m_height = height;
  m_width = width;
  m_number = number;
  m_on = onStatus != 0;
  m_status = onStatus;
  m_perspective = (status & kPerspective) != 0;
  m_viewDirection = direction;
  m_viewCenter = viewCenter;
  m_viewTarget = target;
  m_twistAngle = toRadians(twist);
  m_viewHeight = viewHeight;
  m_lensLength = lensLength;
  m_nonRectClip = (status & kNonRectClip) != 0;
  m_clipEntity = clipEntity;
  m_ucsOrigin = ucsOrigin;
  m_ucsXAxis = ucsX;
  m_ucsYAxis = ucsY;
  return Acad::eOk;
}
