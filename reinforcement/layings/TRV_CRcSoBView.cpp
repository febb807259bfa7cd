#include "TRV_CRcSoBView.h"

#include "AcDbUcs.h"
#include "AcGiCommonDraw.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CVpDepData_record.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_drawhelpers.h"
#include "trv_layingitems.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_recordframe.h"

namespace {
// The single-precision tolerance of a spacing.
constexpr double kEpsF = 0.0011920928955078125;
constexpr const char* kSource = "\\src\\b\\DBX\\rcsobdbx";

AcGePoint3d ucsPoint(const AcGePoint3d& point, bool toUcs) {
  ads_point p = {point.x, point.y, point.z};
  if (toUcs)
    acdbWcs2Ucs(p, p, Adesk::kFalse);
  else
    acdbUcs2Wcs(p, p, Adesk::kFalse);
  return {p[0], p[1], p[2]};
}

// The point of the segment from a to b nearest to q (the segment not extended).
AcGePoint3d nearestOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& q) {
  const AcGeVector3d ab = b - a;
  const double length2 = ab.dotProduct(ab);
  if (length2 <= GL_EPS * GL_EPS) return a;
  const double t = (q - a).dotProduct(ab) / length2;
  return a + ab * (t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
}

void drawLine(AcGiCommonDraw* draw, const AcGePoint3d& from, const AcGePoint3d& to) {
  const AcGePoint3d points[2] = {from, to};
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

}  // namespace

TRV_CRcSoBView::TRV_CRcSoBView(ViewType viewType) : TRV_CLayingBase(viewType) {}

TRV_CRcSoBView::~TRV_CRcSoBView() = default;

const TRV_CRcStyle* TRV_CRcSoBView::getRcStyle() const {
  const TRV_CRcSLView* line = getRcSLView();
  return line != nullptr ? line->getRcStyle() : nullptr;
}

double TRV_CRcSoBView::getMaxDistOfBars(int unitFlag, int keepFlag) const {
  const TRV_CRcSLView* line = getRcSLView();
  if (keepFlag == 0 && line != nullptr && line->getAsSingleBarLay()) return 0.0;
  if (unitFlag == 0) return m_MaxDistOfBars;
  const TRV_CRcStyle* style = line != nullptr ? line->getRcStyle() : nullptr;
  const TRV_CNBEnums::Units unit = style != nullptr ? style->getUnit() : TRV_CNBEnums::kMeter;
  if (unit == TRV_CNBEnums::kMillimeter) return m_MaxDistOfBars * 10.0;
  if (unit == TRV_CNBEnums::kInch) return m_MaxDistOfBars * 0.3937;
  return m_MaxDistOfBars;
}

void TRV_CRcSoBView::setMaxDistOfBars(double distance) {
  assertWriteEnabled();
  m_MaxDistOfBars = distance;
}

void TRV_CRcSoBView::setTBConnection(TRV_CRcEnums::TBConnection connection) {
  assertWriteEnabled();
  m_TBConnection = connection;
}

TRV_CRcEnums::PartLengthType TRV_CRcSoBView::getPartLengthType() const {
  const TRV_CRcEnums::LayingType type = getLayingType();
  if (type != TRV_CRcEnums::kLT_BV1 && type != TRV_CRcEnums::kLT_BV2 && type != TRV_CRcEnums::kLT_Harp)
    return TRV_CRcEnums::kPLNotLinear;
  return numVerts() > 1 && segType(0) == AcDbPolyline::kArc ? TRV_CRcEnums::kPLArc : TRV_CRcEnums::kPLLine;
}

long TRV_CRcSoBView::getNrBarsDispl(int i) const { return i >= 0 && i < 3 ? m_NrBarsDispl[i] : 0; }

void TRV_CRcSoBView::initGeoSoB(const double* length) {
  assertWriteEnabled();
  if (length != nullptr) m_Length = *length;
}

const TRV_CRcSBView* TRV_CRcSoBView::getChildNrView(int i) const {
  if (i < 0 || i >= m_ChildIdList.length() || m_ChildIdList[i].isNull()) return nullptr;
  TRV_DAVTransactionManager scope(database());
  return trvGetObject<TRV_CRcSBView>(scope, m_ChildIdList[i], AcDb::kForRead);
}

TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& /*point*/) {
  // A frame's outline test and the lengths of its layings come with the running-metre
  // frames; until then no point lies in a frame.
  return nullptr;
}

int TRV_CRcSoBView::getNrOfChildren4CPRM(int* flag) const {
  if (flag != nullptr) *flag = 0;
  if (getLayingType() != TRV_CRcEnums::kLT_BV3 || TRV_CCPRMFrame::getAllCPRMFrames().empty() ||
      gl_equal(m_MaxDistOfBars, 0.0, kEpsF))
    return getNrOfChildren();
  if (getCPRMFrame4Pt(getPtInsert()) == nullptr) return getNrOfChildren();
  // The count over the frame's layings waits for the frames' laying lengths.
  if (flag != nullptr) *flag = 1;
  return 0;
}

int TRV_CRcSoBView::find1stDummyBar() const {
  for (int i = 0; i < m_ChildIdList.length(); ++i)
    if (m_ChildIdList[i].isNull()) return i;
  return -1;
}

int TRV_CRcSoBView::filedChildCount() const {
  TRV_CRcEnums::LayingType type = TRV_CRcEnums::kUndefined;
  try {
    type = getLayingType();
  } catch (...) {
    // An unreadable laying type files every id.
  }
  const int dummy = type == TRV_CRcEnums::kLT_BV3 ? find1stDummyBar() : -1;
  return dummy != -1 ? dummy : m_ChildIdList.length();
}

double TRV_CRcSoBView::getCPRMLength() const {
  AcGePoint3d reference = getPtInsert();
  if (getLayingType() == TRV_CRcEnums::kLT_S1S) {
    if (const TRV_CRcSBView* first = getChildNrView(0)) reference = first->getPtInsert();
  }
  if (getCPRMFrame4Pt(reference) == nullptr) return 0.0;
  // The sum over the frame's layings waits for the frames' laying lengths.
  return 0.0;
}

// ---- arrows ----

void TRV_CRcSoBView::addArrow(const AcGeVector3d& v, int index) {
  assertWriteEnabled();
  const AcGeVector3d own = AcGeVector3d(v).rotateBy(-m_Angle, normal());
  if (index == -1) {
    m_VecArrowsSoBBV3.push_back(own);
    m_CutMarks.emplace_back();
  } else if (index >= 0 && index < getNrOfArrows()) {
    m_VecArrowsSoBBV3[index] = own;
    if (index < static_cast<int>(m_CutMarks.size())) m_CutMarks[index].clear();
  } else {
    return;
  }
  recordGraphicsModified();
}

AcGeVector3d TRV_CRcSoBView::getVecArrowNr(int i) const {
  if (i < 0 || i >= getNrOfArrows()) return AcGeVector3d::kIdentity;
  return (m_VecArrowsSoBBV3[i] * m_nmCorrection).rotateBy(m_Angle, normal());
}

int TRV_CRcSoBView::hasABV3PtrSpecial() const {
  if (getLayingType() != TRV_CRcEnums::kLT_BV3) return 0;
  AcGePoint3d start, end;
  if (getStartPoint(start) != Acad::eOk || getEndPoint(end) != Acad::eOk) return 0;
  return start != end && start != AcGePoint3d::kOrigin ? 1 : 0;
}

// ---- spiral layings ----

AcGePoint3d TRV_CRcSoBView::getPtInsertSpiral(int i) {
  if (m_VecArrowsSoBBV3.size() != 2) {
    trvAssertFailed("m_VecArrowsSoBBV3.size() == 2", kSource, __LINE__);
    return m_InsertPt;
  }
  const TRV_CRcSBView* child = getChildNrView(0);
  if (child == nullptr) {
    trvAssertFailed("getChildNrView(0)", kSource, __LINE__);
    return m_InsertPt;
  }
  AcGePoint3d c[5];
  child->getSpiralCornerPts(c);
  const AcGeVector3d childNormal = child->normal();
  const double childAngle = child->getAngle();
  const double width = (c[0] - c[1]).length() / m_nmCorrection;
  AcGeVector3d v = m_VecArrowsSoBBV3[0] * m_nmCorrection;
  v.x += width / 2;
  AcGePoint3d p = ucsPoint(c[0] + (c[1] - c[0]) * 0.5, true) + v.rotateBy(childAngle, childNormal);
  if (i == 1) {
    const TRV_CRcStyle* style = getRcStyle();
    const double scale = style != nullptr && style->getAdjSize() != 0 ? m_nmCorrection : 1.0;
    p += (m_VecArrowsSoBBV3[1] * scale).rotateBy(childAngle, childNormal);
  }
  const AcGePoint3d world = ucsPoint(p, false);
  // The insertion point is kept in world coordinates like every other view's.
  if (world != m_InsertPt) {
    m_InsertPt = world;
    if (const auto getNM = getFrameServices().getNM) m_nmCorrection = getNM(world, 1.0, this, nullptr);
  }
  return world;
}

// ---- what the label drawing calls back for ----

int TRV_CRcSoBView::drawBV3Arrows(AcGiCommonDraw* draw, const AcDbPolyline& /*frame*/) const {
  const int arrows = getNrOfArrows();
  const int pointers = arrows + hasABV3PtrSpecial();
  const TRV_CRcStyle* style = getRcStyle();
  // The selection markers count on through the drawing pass.
  int& marker = const_cast<TRV_CRcSoBView*>(this)->m_SelMarker;
  for (int i = 0; i < pointers; ++i) {
    AcGePoint3d end = m_InsertPt + getVecArrowNr(i);
    if (i == arrows) {
      const Acad::ErrorStatus es = getStartPoint(end);
      if (es != Acad::eOk) trvAssertFailed(acadErrorStatusText(es), kSource, __LINE__);
    }
    if (style != nullptr) style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV3AndS1Arrows);
    draw->subEntityTraits().setSelectionMarker(++marker);
    drawLine(draw, m_InsertPt, end);
    if (i == arrows) trv_CommonDrawPline(draw, *this, -1);
  }
  return 1;
}

void TRV_CRcSoBView::drawLineTo(AcGiCommonDraw* draw, const AcGePoint3d& to, int fromHarp) const {
  if (fromHarp == 0) {
    drawLine(draw, m_InsertPt, to);
  } else if (draw->isDragging()) {
    drawLine(draw, nearestOnSegment(m_InsertPt, m_InsertPt + getVecArrowNr(0), to), to);
  }
}

int TRV_CRcSoBView::drawS1Arrows(AcGiCommonDraw* draw, const AcDbPolyline& /*frame*/) const {
  if (const TRV_CRcStyle* style = getRcStyle()) style->set_RcLine(draw, this, TRV_CRcEnums::kLnBV3AndS1Arrows);
  const int fromHarp = getNrOfArrows() > 0 ? 1 : 0;
  for (int i = 0; i < getNrOfChildren(); ++i)
    if (const TRV_CRcSBView* bar = getChildNrView(i)) drawLineTo(draw, bar->getPtInsert(), fromHarp);
  return 1;
}

// ---- the view's own part of the record ----
//
//  #   item                          DWG            DXF       read when
//  1   n arrows                      Int32          90        always
//  2   per arrow (and the extra      Vector3d       10        arrows only
//      pointer): the arrow; unless
//      a spiral view, k cut marks    Int32, k x     90, 70 10
//                                    (Boolean,
//                                    Point3d)
//  3   shown length                  Double         40        always
//  4   distance to the first bar     Double         40        v > 399
//  5   bars displayed (3)            Int32 each     90        always
//  6   draw all bars, no bars, cut   Boolean each   70        no bars and linear distance
//      display, filled, base line,                            v > 599
//      linear distance
//  7   label data per viewport       map            90, 330   v > 799; before, one Double
//                                                             into the shared entry
//  8   n, n lap-text offsets         Int32, Vector  90, 10    always
//  9   length, spacing               Double each    40        v > 199
//  10  angle of the laying           Double         40        v > 699
//  11  text-block connection         Int16          70        v > 399; before, harp
//                                                             layings kEnd
//  12  extension block               chunk 12       310       always
//  13  marker 48664173               Int32          90        always (not compared)

template <class Out>
void TRV_CRcSoBView::writeFields(const Out& out) const {
  const int arrows = getNrOfArrows();
  out.int32(arrows);
  const int lists = arrows + hasABV3PtrSpecial();
  for (int i = 0; i < lists; ++i) {
    if (i < arrows) out.vector(m_VecArrowsSoBBV3[i]);
    if (m_ViewType == kSpiral) continue;
    static const std::vector<BV3CutMark> kNone;
    const std::vector<BV3CutMark>& marks = i < static_cast<int>(m_CutMarks.size()) ? m_CutMarks[i] : kNone;
    out.int32(static_cast<Adesk::Int32>(marks.size()));
    for (const BV3CutMark& mark : marks) {
      out.flag(mark.m_DrawCut);
      out.point(mark.m_PtCut);
    }
  }
  out.real(m_ShownLength);
  out.real(m_DistTo1stBar);
  for (const long shown : m_NrBarsDispl) out.int32(static_cast<Adesk::Int32>(shown));
  for (const int flag : {m_DrawAllBars, m_DrawNoBars, m_DrawCutDisplay, m_DrawFilled, m_DrawBaseLine, m_DrawLinLayDist})
    out.flag(flag);
  out.nested(m_SLSoBData);
  out.int32(static_cast<Adesk::Int32>(m_BV2LapText.size()));
  for (const AcGeVector3d& offset : m_BV2LapText) out.vector(offset);
  out.real(m_Length);
  out.real(m_MaxDistOfBars);
  out.real(m_Angle4Laying);
  out.int16(static_cast<Adesk::Int16>(m_TBConnection));
  out.nested(m_ExtensionBlock);
  out.int32(kTrvEndMarker);
}

template <class In>
void TRV_CRcSoBView::readFields(In& in, long version) {
  int arrows = 0;
  if (!trvReadEntryCount(in, arrows)) return;
  // The extra pointer's list follows the view as it stands: polyline and laying type.
  const int lists = arrows + hasABV3PtrSpecial();
  m_VecArrowsSoBBV3.assign(arrows, AcGeVector3d());
  m_CutMarks.assign(lists, {});
  for (int i = 0; i < lists && in.ok(); ++i) {
    if (i < arrows) in.readVector3d(m_VecArrowsSoBBV3[i]);
    if (m_ViewType == kSpiral) continue;
    int marks = 0;
    if (!trvReadEntryCount(in, marks)) return;
    m_CutMarks[i].assign(marks, BV3CutMark());
    for (BV3CutMark& mark : m_CutMarks[i]) {
      in.flag(mark.m_DrawCut);
      in.point(mark.m_PtCut);
    }
  }
  in.readDouble(m_ShownLength);
  if (version > 399) in.readDouble(m_DistTo1stBar);
  for (long& shown : m_NrBarsDispl) in.readInt32(shown);
  in.flag(m_DrawAllBars);
  if (version > 599) in.flag(m_DrawNoBars);
  in.flag(m_DrawCutDisplay);
  in.flag(m_DrawFilled);
  in.flag(m_DrawBaseLine);
  if (version > 599) in.flag(m_DrawLinLayDist);
  if (version > 799) {
    in.nested(m_SLSoBData, version);
  } else if (in.ok()) {
    in.readDouble(m_SLSoBData.getDataNc(nullptr).m_Angle4Block);
  }
  int offsets = 0;
  if (!trvReadEntryCount(in, offsets)) return;
  m_BV2LapText.assign(offsets, AcGeVector3d());
  for (AcGeVector3d& offset : m_BV2LapText) in.readVector3d(offset);
  if (version > 199) {
    in.readDouble(m_Length);
    in.readDouble(m_MaxDistOfBars);
  }
  // The laying line keeps no angle of old layings yet: they start at 0.
  if (version > 699)
    in.readDouble(m_Angle4Laying);
  else
    m_Angle4Laying = 0.0;
  if (version > 399) {
    Adesk::Int16 connection = 0;
    if (in.readInt16(connection)) {
      m_TBConnection = static_cast<TRV_CRcEnums::TBConnection>(connection);
      if (connection < TRV_CRcEnums::kFront || connection > TRV_CRcEnums::kEnd)
        trvAssertFailed(
            "m_TBConnection == TRV_CRcEnums::kFront || m_TBConnection == TRV_CRcEnums::kMid || m_TBConnection == "
            "TRV_CRcEnums::kEnd",
            kSource, __LINE__);
    }
  } else if (getLayingType() == TRV_CRcEnums::kLT_Harp) {
    m_TBConnection = TRV_CRcEnums::kEnd;
  }
  in.block(m_ExtensionBlock);
  Adesk::Int32 marker = 0;
  in.readInt32(marker);
}

Acad::ErrorStatus TRV_CRcSoBView::dwgOutFieldsSoB(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, Acad::eDwgObjectImproperlyRead, [&] {
    writeFields(TRV_LayingDwgOut{filer, TRV_FilingCheck(kSource)});
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcSoBView::dwgInFieldsSoB(AcDbDwgFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvWriteOpen, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_LayingDwgIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}

Acad::ErrorStatus TRV_CRcSoBView::dxfOutFieldsSoB(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvReadOpen, Acad::eBadDxfSequence, [&] {
    writeFields(TRV_LayingDxfOut{filer, TRV_FilingCheck(kSource)});
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CRcSoBView::dxfInFieldsSoB(AcDbDxfFiler* filer, long version) {
  // 63: the status this reader has always answered after an exception.
  return trvGuardedRecord(this, kTrvWriteOpen, static_cast<Acad::ErrorStatus>(63), [&] {
    TRV_LayingDxfIn in(filer, kSource);
    readFields(in, version);
    return in.status();
  });
}
