/*
 * Builds polyline points together with the points they are placed from, and files each as a chain
 * of nested records. The constructors link points by generated names, not by pointers, so a
 * reference is only as good as the name it repeats. dwgOut and dwgIn must go through the fields in
 * the same order.
 */
#include "TRV_CV164StCrSectElem.h"

#include "AcDbDwgFiler.h"
#include "trv_polyline.h"
#include "trv_stcsrecord.h"

namespace {

// Pads to at least three digits, so index 0 gives "000", the name by which the constructor below
// refers to a polyline's first point.
CString indexName(int index) {
  CString name;
  name.Format("%.3d", index);
  return name;
}

// Only the flag is set; unlike a point built with the flag passed to the constructor, its external
// name stays empty.
STCSPointNumber axisPoint() {
  STCSPointNumber axis;
  axis.setBoolAxis(1);
  return axis;
}

STCSPointNumber gradientPoint() {
  STCSPointNumber gradient;
  gradient.setBoolGrad(1);
  return gradient;
}

}  // namespace

TRV_CV164StCrSectElem::TRV_CV164StCrSectElem(int polyline, int index, double right, double height)
    : m_PointNumber(polyline, indexName(index), 0, 0),
      m_RightValue(right),
      m_HeightValue(height),
      m_Point(right, height) {
  // Point 5 of polyline 2 refers to "2/000", point 0 of polyline 2 to "0/000"; only point 0 of
  // polyline 0 has no point to refer to.
  if (polyline != 0 || index != 0) {
    m_RefRight = STCSPointNumber(index != 0 ? polyline : 0, "000", 0, 0);
    m_RefHeight = m_RefRight;
  } else {
    m_RefRight = axisPoint();
    m_RefHeight = gradientPoint();
  }
}

TRV_CV164StCrSectElem::TRV_CV164StCrSectElem(int index, const ELEM& element)
    : m_PointNumber(0, indexName(index), 0, 0) {
  double point[3] = {0.0, 0.0, 0.0};
  if (index != 0) {
    // Point 3 refers to "0/002", so the points form a chain rather than all hanging on the first
    // one.
    m_RefRight = STCSPointNumber(0, indexName(index - 1), 0, 0);
    m_RefHeight = m_RefRight;
    trv_el_ept(&element, point);
  } else {
    m_RefRight = axisPoint();
    m_RefHeight = gradientPoint();
    for (int k = 0; k < 3; ++k) point[k] = element.mpt[k];
  }
  // Only x and y are kept; the same two numbers serve as the point and as its right and height
  // values.
  m_Point.set(point[0], point[1]);
  m_RightValue = point[0];
  m_HeightValue = point[1];
}

TRV_CV164StCrSectElem::~TRV_CV164StCrSectElem() = default;

void TRV_CV164StCrSectElem::dwgOut(AcDbDwgFiler* filer) const {
  m_PointNumber.dwgOut(filer);
  m_RefRight.dwgOut(filer);
  kStcsFiled(filer->writeString(getReferenceRightPointTypAsCString()));
  m_RefHeight.dwgOut(filer);
  kStcsFiled(filer->writeString(getReferenceHeightPointTypAsCString()));
  kStcsFiled(filer->writeDouble(m_RightValue));
  m_RightValueTyp.dwgOut(filer);
  kStcsFiled(filer->writeDouble(m_HeightValue));
  m_HeightValueTyp.dwgOut(filer);
  kStcsFiled(filer->writeBoolean(m_SpurHor));
  kStcsFiled(filer->writeString(m_SpurNameHor));
  kStcsFiled(filer->writeBoolean(m_SpurVert));
  kStcsFiled(filer->writeString(m_SpurNameVert));
  kStcsFiled(filer->writePoint2d(m_Point));
  kStcsFiled(filer->writeString(m_NotName));
  kStcsFiled(filer->writeInt32(kStcsMarker));
}

bool TRV_CV164StCrSectElem::dwgIn(TRV_DwgItemReader& in, int version) {
  CString text;
  // The first failure ends the reading, so a nested record is not read from a wrong position.
  if (!m_PointNumber.dwgIn(in, version) || !m_RefRight.dwgIn(in, version)) return false;
  // A text that names no point kind leaves the present kind in place and does not fail the record.
  if (in.readString(text)) setReferenceRightPointTypFromCString(text);
  if (!in.ok() || !m_RefHeight.dwgIn(in, version)) return false;
  if (in.readString(text)) setReferenceHeightPointTypFromCString(text);
  in.readDouble(m_RightValue);
  if (!in.ok() || !m_RightValueTyp.dwgIn(in, version)) return false;
  in.readDouble(m_HeightValue);
  if (!in.ok() || !m_HeightValueTyp.dwgIn(in, version)) return false;
  in.readBoolean(m_SpurHor);
  in.readString(m_SpurNameHor);
  in.readBoolean(m_SpurVert);
  in.readString(m_SpurNameVert);
  // The point is read from the filer directly, past the reader, so the state is tested first and
  // the status is handed to check().
  if (in.ok()) in.check(in.filer()->readPoint2d(&m_Point));
  in.readString(m_NotName);
  return trvStcsReadSubMarker(in, version) && in.ok();
}
