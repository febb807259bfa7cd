// The laying sample of the reinforcement module: a straight bar "1" laid by pointers, in a
// section and in a section schema, a straight bar "3" whose pointers cross its view, and a
// spiral "2" with its zones, each laying a laying line with one set of bars; in model space
// and on a sheet through a viewport at the drawing's scale 1:125 and a turned one. The bars
// are drawn as the section circles and outlines a detailer puts beside the layings.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "AcDbCircle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "TRV_CBarMark.h"
#include "TRV_CCPRMFrame.h"
#include "TRV_CCPRMLaying.h"
#include "TRV_CExDimAdds.h"
#include "TRV_CExGeoAdds.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcSBView.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "TRV_CSpiralData.h"
#include "reinforcement_sample_layings.h"
#include "sample_building.h"
#include "trv_rcstyles.h"
#include "trv_setupaccess.h"
#include "trv_shapebuilders.h"

namespace {

using namespace samples;

constexpr double kPi = 3.14159265358979323846;

// Where things stand, in metres.
namespace plan {
const AcGePoint3d kTitle(0.0, 13.0, 0.0);
// The straight bar "1" along the bottom, its label above it.
const AcGePoint3d kBar1(1.0, -1.0, 0.0);
// The pointer laying: its label, two pointers down to bars of a slab and its own polyline
// running on to the right.
const AcGePoint3d kPointer(3.0, 8.0, 0.0);
// The bar "3" along a wall's edge, its label below it, clear of the ends of the pointers of its
// laying, which come down from the label above and cross it; that label's text ends before the
// section's outline to its right.
const AcGePoint3d kBar3(0.5, 2.0, 0.0);
const AcGePoint3d kPointerToBar3(1.75, 4.2, 0.0);
// The section laying: its label to the right of four bars, its harp line through them.
const AcGePoint3d kSection(9.5, 3.5, 0.0);
// The section-schema laying: three bars in a column to the left of its label.
const AcGePoint3d kSchema(15.0, 7.0, 0.0);
// The spiral column "2", 4 m high, 0.4 m across; the spiral's mark view to its left. It
// stands clear of the oblique-stroke laying's label, which ends near 27 m.
const AcGePoint3d kColumn(28.5, 1.0, 0.0);
const AcGePoint3d kSpiralMark(19.0, 9.0, 0.0);
// Below the schema: the arrow laying and the oblique-stroke laying beside it, the laying of
// two sets below them; the harp on its arc above the slab. The oblique laying starts 7.5 m
// after the arrow laying so that the arrow's label, with its spacing, ends before the
// oblique's strokes.
const AcGePoint3d kArrow(12.5, 3.0, 0.0);
const AcGePoint3d kOblique(20.0, 3.0, 0.0);
const AcGePoint3d kSetList(12.5, 1.0, 0.0);
const AcGePoint3d kHarp(5.0, 9.2, 0.0);
// Single bars in a beam's section below the bar "1": its harp line from the label on the
// right.
const AcGePoint3d kSingleBars(8.0, -4.0, 0.0);
// A double shear link in a slab's section, its harp line from the label on the right; the
// slab starts clear of the end of the single bars' label.
const AcGePoint3d kDoubleShearLink(16.5, -4.0, 0.0);
// The centres of what the viewports show: the whole plan with its title, straight and turned.
const AcGePoint3d kView(12.3, 4.5, 0.0);
const AcGePoint3d kTurnedView(11.1, 3.7, 0.0);
// The lower-left corner of the running-metre frame, left of everything else so that its
// texts stay clear of the other labels in both viewports.
const AcGePoint3d kRunningMetres(-6.0, 5.5, 0.0);
}  // namespace plan

// A mark of the form with its original view, whose outline `shape` builds from the insert
// point, its label block at toBlock.
TRV_CBarMark* addMark(AcDbDatabase& db, const char* label, int form, double diameter, const AcGePoint3d& insert,
                      const std::function<void(AcDbPolyline&)>& shape, const AcGeVector3d& toBlock) {
  TRV_CExGeoAdds geo;
  geo.setStDiam(diameter);
  geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(form));
  auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, "B500B", "", 0, TRV_CNBEnums::kNoBlock, nullptr,
                                diameter * 2.0 / 1000.0);
  mark->setLabelSubLabel({label, ""});
  append(db, db.modelSpaceId(), mark, nullptr);
  auto* view = new TRV_CRcBMView(nullptr, TRV_CViewObject::kOrig_BM, insert, 0.0, toBlock, 0);
  view->reset(Adesk::kFalse, 0);
  shape(*view);
  view->setStyleId(rcStyleId(db));
  append(db, db.modelSpaceId(), view, "BARVIEWS");
  check(mark->addViewDBX(view) == 1, "giving a mark its view");
  return mark;
}

// The catalogue's shape of a form with one leg from the insert point along X.
std::function<void(AcDbPolyline&)> shapeOf(void (*builder)(AcDbPolyline&, const AcGePoint3d&, const AcGeVector3d&,
                                                           const AcGeVector3d&, const AcGeMatrix3d&, double,
                                                           const AcGeDoubleArray&, const AcGeDoubleArray&, bool),
                                           const AcGePoint3d& insert, double leg) {
  return [=](AcDbPolyline& shape) {
    AcGeDoubleArray legs;
    legs.append(leg);
    builder(shape, insert, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeMatrix3d(), 1.0, legs, AcGeDoubleArray(),
            false);
    check(shape.numVerts() >= 2, "building the shape of a view");
    // A view's insert point is its bar's start (reading a view sets it so): the start goes there.
    AcGePoint3d start;
    if (shape.getStartPoint(start) != Acad::eOk) return;
    for (unsigned int i = 0; i < shape.numVerts(); ++i) {
      AcGePoint2d point;
      shape.getPointAt(i, point);
      shape.setPointAt(i, point + AcGeVector2d(insert.x - start.x, insert.y - start.y));
    }
  };
}

// The bars as a detailer shows them beside the layings: circles of their section.
void addSectionCircles(AcDbDatabase& db, const std::vector<AcGePoint3d>& centres) {
  for (const AcGePoint3d& centre : centres)
    append(db, db.modelSpaceId(), new AcDbCircle(centre, AcGeVector3d::kZAxis, 0.12), "OUTLINE");
}

// Pointers from the label down to two bars of a slab edge, and its own polyline along the
// slab's top bars to the right.
void addPointerLaying(AcDbDatabase& db, TRV_CBarMark* mark) {
  append(db, db.modelSpaceId(), polyline({{0.5, 5.5}, {9.5, 5.5}, {9.5, 6.5}, {0.5, 6.5}}, true), "OUTLINE");
  addSectionCircles(db, {{1.5, 5.75, 0.0}, {4.5, 5.75, 0.0}});
  TRV_CRcSoBView* set = addLaying(db, mark, TRV_CRcEnums::kLT_BV3, plan::kPointer, TRV_CViewObject::kOrig_SoB, 3.0, 0.15, 2);
  set->addArrow(AcGeVector3d(-1.5, -2.25, 0.0), -1);
  set->addArrow(AcGeVector3d(1.5, -2.25, 0.0), -1);
  set->setPointAt(0, AcGePoint2d(6.5, 6.25));
  set->setPointAt(1, AcGePoint2d(9.0, 6.25));
  placeSet(db, set);
}

// Two pointers from the label of "3" across the bar's view: the pointers mark where they
// cross the bars of their label.
void addPointersAcrossTheBar(AcDbDatabase& db) {
  TRV_CBarMark* mark = addMark(db, "3", 17, 10.0, plan::kBar3, shapeOf(createShapeA1, plan::kBar3, 3.5),
                               {0.5, -1.0, 0.0});
  TRV_CRcSoBView* set =
      addLaying(db, mark, TRV_CRcEnums::kLT_BV3, plan::kPointerToBar3, TRV_CViewObject::kOrig_SoB, 3.5, 0.15, 2);
  set->addArrow(AcGeVector3d(-1.0, -2.3, 0.0), -1);
  set->addArrow(AcGeVector3d(1.0, -2.3, 0.0), -1);
  placeSet(db, set);
}

// The harp line from the label through four bars in section, ending at the last.
void addSectionLaying(AcDbDatabase& db, TRV_CBarMark* mark) {
  const std::vector<AcGePoint3d> bars = {{5.0, 3.5, 0.0}, {6.0, 3.5, 0.0}, {7.0, 3.5, 0.0}, {8.0, 3.5, 0.0}};
  append(db, db.modelSpaceId(), polyline({{4.5, 3.0}, {8.5, 3.0}, {8.5, 4.0}, {4.5, 4.0}}, true), "OUTLINE");
  addSectionCircles(db, bars);
  TRV_CRcSoBView* set = addLaying(db, mark, TRV_CRcEnums::kLT_S1, plan::kSection, TRV_CViewObject::kOrig_SoB, 3.0, 1.0, 4);
  set->addArrow(AcGeVector3d(-4.5, 0.0, 0.0), -1);
  placeSet(db, set);
}

// Three bars in a column, the label beside the middle one.
void addSchemaLaying(AcDbDatabase& db, TRV_CBarMark* mark) {
  const std::vector<AcGePoint3d> bars = {{13.0, 5.0, 0.0}, {13.0, 7.0, 0.0}, {13.0, 9.0, 0.0}};
  addSectionCircles(db, bars);
  TRV_CRcSoBView* set =
      addLaying(db, mark, TRV_CRcEnums::kLT_S1S, plan::kSchema, TRV_CViewObject::kOrig_SoB, 4.0, 2.0, 3);
  placeSet(db, set);
}

const AcGeVector3d kLabelUp(0.3, 0.4, 0.0);

// A straight arrow laying (arrows at both ends of its base line over the bars of a slab) or
// oblique-stroke laying (its strokes leaning at its ends), the leader from its end up to the
// label.
void addStraightLaying(AcDbDatabase& db, TRV_CBarMark* mark, TRV_CRcEnums::LayingType type, const AcGePoint3d& at) {
  TRV_CRcSoBView* set = addLaying(db, mark, type, at, TRV_CViewObject::kOrig_SoB, 3.0, 0.25, 13);
  set->setTBConnection(TRV_CRcEnums::kEnd);
  moveLabel(*set, kLabelUp);
  placeSet(db, set);
}

// A harp laying on an arc: a stroke at each of its bars, turning with the arc.
void addHarpLaying(AcDbDatabase& db, TRV_CBarMark* mark) {
  TRV_CRcSoBView* set =
      addLaying(db, mark, TRV_CRcEnums::kLT_Harp, plan::kHarp, TRV_CViewObject::kOrig_SoB, 4.0, 0.5, 9);
  set->setPointAt(1, AcGePoint2d(plan::kHarp.x + 4.0, plan::kHarp.y));
  set->setBulgeAt(0, -0.4);
  set->setDistToFirstBar(0.3);
  set->setTBConnection(TRV_CRcEnums::kEnd);
  moveLabel(*set, kLabelUp);
  placeSet(db, set);
}

// A laying of two straight sets in line with a gap between them: the set-list view draws the
// connector across the gap, its lap length below it and one label for both, beyond the second
// set's end, clear of the arrow laying's label above.
void addSetListLaying(AcDbDatabase& db, TRV_CBarMark* mark) {
  const AcGePoint3d& at = plan::kSetList;
  const AcGeVector3d gap(4.0, 0.0, 0.0);
  const AcDbObjectId lineId = addLayingLine(db, mark, TRV_CRcEnums::kLT_BV1, at + AcGeVector3d(7.8, -0.4, 0.0), at,
                                            at + AcGeVector3d(7.0, 0.0, 0.0));
  for (const AcGePoint3d& start : {at, at + gap}) placeSet(db, addSet(mark, lineId, start, TRV_CViewObject::kOrig_SoB, 3.0, 0.25, 13));
}

// A single bar of the set, inserted at `at` with the outline from there to `to`, filed after
// its set and listed by it.
TRV_CRcSBView* addSingleBar(AcDbDatabase& db, TRV_CRcSoBView& set, const AcGePoint3d& at, const AcGePoint3d& to,
                            const std::function<void(TRV_CRcSBView&)>& look) {
  auto* bar = new TRV_CRcSBView(TRV_CViewObject::kOrig_SB, at, 0.0, nullptr, TRV_CNBEnums::kNoBlock);
  bar->reset(Adesk::kFalse, 0);
  bar->addVertexAt(0, AcGePoint2d(at.x, at.y));
  bar->addVertexAt(1, AcGePoint2d(to.x, to.y));
  bar->setParentIdDBX(set.objectId());
  look(*bar);
  set.getChildIdsNc().append(append(db, db.modelSpaceId(), bar, "LAYINGS"));
  return bar;
}

// The set of bars below its laying line with the single bars that `bars` adds, in the drawing.
void placeSetWithBars(AcDbDatabase& db, TRV_CRcSoBView* set, const std::function<void(TRV_CRcSoBView&)>& bars) {
  placeSet(db, set);
  TRV_CRcSoBView* open = nullptr;
  check(acdbOpenObject(open, set->objectId(), AcDb::kForWrite) == Acad::eOk, "opening a set of bars");
  if (open == nullptr) return;
  bars(*open);
  open->close();
}

// Single bars drawn by their own views: in a beam's section a bundle of two at the left
// corner, a bar bent up out of the section in the middle and a bundle of three at the right
// corner, each cut with its marker.
void addSingleBars(AcDbDatabase& db, TRV_CBarMark* mark) {
  const AcGePoint3d& at = plan::kSingleBars;
  append(db, db.modelSpaceId(), polyline({{0.5, -4.5}, {6.5, -4.5}, {6.5, -3.5}, {0.5, -3.5}}, true), "OUTLINE");
  const AcDbObjectId sectionId = addLayingLine(db, mark, TRV_CRcEnums::kLT_S1, at, at, at);
  TRV_CRcSoBView* section = addSet(mark, sectionId, at, TRV_CViewObject::kOrig_SoB, 5.0, 2.5, 0);
  section->addArrow(AcGeVector3d(-7.0, 0.0, 0.0), -1);
  placeSetWithBars(db, section, [&](TRV_CRcSoBView& set) {
    const AcGePoint3d bars[3] = {{1.0, -4.0, 0.0}, {3.5, -4.0, 0.0}, {6.0, -4.0, 0.0}};
    addSingleBar(db, set, bars[0], bars[0], [](TRV_CRcSBView& bar) { bar.setNr4BarBundles(2); });
    addSingleBar(db, set, bars[1], bars[1],
                 [](TRV_CRcSBView& bar) { bar.setSym4UpBending(0, AcGeVector3d(0.0, 0.4, 0.0)); });
    addSingleBar(db, set, bars[2], bars[2], [](TRV_CRcSBView& bar) { bar.setNr4BarBundles(3); });
  });
}

// A double shear link in a slab's section to the right of the beam: the link's two legs cut,
// each moved into the link by half the bar. The laying line is a double shear link from the
// start, as a drawn and saved one files it: a link still to be worked out would be decided by
// its first drawing and so change the drawing it was read from.
void addDoubleShearLink(AcDbDatabase& db, TRV_CBarMark* mark) {
  const AcGePoint3d& at = plan::kDoubleShearLink;
  append(db, db.modelSpaceId(),
         polyline({{at.x - 5.0, at.y - 0.5}, {at.x - 1.0, at.y - 0.5}, {at.x - 1.0, at.y + 0.5}, {at.x - 5.0, at.y + 0.5}}, true),
         "OUTLINE");
  const AcDbObjectId lineId = addLayingLine(db, mark, TRV_CRcEnums::kLT_S1, at, at, at);
  TRV_CRcSLView* line = nullptr;
  check(acdbOpenObject(line, lineId, AcDb::kForWrite) == Acad::eOk, "opening a laying line");
  if (line == nullptr) return;
  int doubleShear = 1;
  line->initNonGeoSL(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &doubleShear, nullptr);
  line->close();
  TRV_CRcSoBView* section = addSet(mark, lineId, at, TRV_CViewObject::kOrig_SoB, 2.0, 2.0, 0);
  section->addArrow(AcGeVector3d(-4.0, 0.0, 0.0), -1);
  placeSetWithBars(db, section, [&](TRV_CRcSoBView& set) {
    addSingleBar(db, set, at + AcGeVector3d(-4.0, 0.0, 0.0), at + AcGeVector3d(-2.0, 0.0, 0.0), [](TRV_CRcSBView&) {});
  });
}

// The spiral column "2": 0.75 m end zones at 5 cm pitch and 2.5 m between at 10 cm, its zones
// dimensioned beside it (each zone longer than its text) and their sum further out.
void addSpiralLaying(AcDbDatabase& db) {
  auto* spiral = new TRV_CSpiralData(nullptr);
  const double zones[3][2] = {{0.75, 0.05}, {2.5, 0.10}, {0.75, 0.05}};
  for (int zone = 0; zone < 3; ++zone) {
    spiral->setDist(zone, zones[zone][0]);
    spiral->setPitch(zone, zones[zone][1]);
  }
  TRV_CBarMark::getStaticSpiralData() = spiral;
  TRV_CBarMark* spiralMark = addMark(db, "2", 12, 10.0, plan::kSpiralMark,
                                     shapeOf(createShapeE1, plan::kSpiralMark, 0.4), {0.0, 1.0, 0.0});
  const AcGePoint3d& c = plan::kColumn;
  append(db, db.modelSpaceId(), polyline({{c.x, c.y}, {c.x + 0.4, c.y}, {c.x + 0.4, c.y + 4.0}, {c.x, c.y + 4.0}}, true),
         "OUTLINE");
  std::vector<AcGePoint2d> windings;
  for (double y = 0.0; y <= 4.0 + 1e-9; y += 0.25) windings.emplace_back(c.x + (windings.size() % 2 ? 0.4 : 0.0), c.y + y);
  append(db, db.modelSpaceId(), polyline(windings, false), "OUTLINE");
  // Dimensioned up the column, 0.9 m to its right so that the zones' texts stand clear of its
  // outline, the sum 1.2 m further out.
  TRV_CRcSoBView* set = addLaying(db, spiralMark, TRV_CRcEnums::kLT_Spiral, c + AcGeVector3d(1.3, 0.0, 0.0),
                                  TRV_CViewObject::kSpiral, 4.0, 0.1, 1);
  const double up = kPi / 2;
  set->initGeoVO(nullptr, &up, nullptr, nullptr);
  set->calcInsertVecSpiral({});
  // The sum stands clear of the zones' texts, also where a turned view sets them on its side.
  set->addArrow(AcGeVector3d(0.0, 1.2, 0.0), 1);
  placeSet(db, set);
}

// The running-metre frame "Detail 3" round two layings of 3.20 m and 3.40 m, whose sum
// "Detail 3, 6.60 lfdm" stands above the frame's top-left corner. Each laying is longer than
// its text, so that the ticks at its ends stay clear of it.
void addRunningMetreFrame(AcDbDatabase& db) {
  const AcGePoint3d& c = plan::kRunningMetres;
  std::unique_ptr<AcDbPolyline> outline(
      polyline({{c.x, c.y}, {c.x + 5.5, c.y}, {c.x + 5.5, c.y + 5.0}, {c.x, c.y + 5.0}}, true));
  auto* frame = new TRV_CCPRMFrame(*outline, "Detail 3");
  TRV_CStyleText text = frame->getStyleText();
  text.m_Height = 2.0;
  frame->setStyleText(text);
  const AcDbObjectId frameId = append(db, db.modelSpaceId(), frame, "LAYINGS");
  for (const auto& [y, length] : {std::pair{1.0, 3.2}, std::pair{3.0, 3.4}}) {
    auto* laying = new TRV_CCPRMLaying(frameId, 0);
    laying->addVertexAt(0, AcGePoint2d(c.x + 0.5, c.y + y));
    laying->addVertexAt(1, AcGePoint2d(c.x + 0.5 + length, c.y + y));
    laying->setDist2Groupline(0.4);
    laying->setLayingWidth(0.2);
    laying->setStyleText(text);
    const AcDbObjectId layingId = append(db, db.modelSpaceId(), laying, "LAYINGS");
    AcDbObject* open = nullptr;
    check(acdbOpenObject(open, frameId, AcDb::kForWrite) == Acad::eOk, "opening the frame");
    static_cast<TRV_CCPRMFrame*>(open)->addCPRMLaying(layingId);
    open->close();
  }
  TRV_CCPRMFrame::addToFrameList(frame);
}

// "Layout1": an A2 sheet in millimetres, the layings above at the drawing's scale 1:125 and
// below turned by 30 degrees at the same scale: a smaller one would set the labels, spaced at
// the drawing's scale, over one another. Each view is as large as the plan it shows, turned
// or not, so that every object and label is seen whole.
void addLayout(AcDbDatabase& db) {
  addLayer(db, "VIEWPORTS", 9);
  constexpr double kSheetWidth = 594.0, kSheetHeight = 420.0;
  const AcDbObjectId paperId = framedSheet(db, nullptr, kSheetWidth, kSheetHeight);
  if (paperId.isNull()) return;
  struct Sheet {
    double centreY, width, height;
    AcGePoint3d target;
    double twistDegrees;
    int scale;
    const char* title;
  };
  for (const Sheet& sheet : {Sheet{327.0, 340.0, 166.0, plan::kView, 0.0, 125, "LAYINGS"},
                             Sheet{123.0, 340.0, 214.0, plan::kTurnedView, 30.0, 125, "LAYINGS TURNED BY 30 DEGREES"}}) {
    auto* viewport = new AcDbViewport();
    viewport->setCenterPoint(AcGePoint3d(kSheetWidth / 2, sheet.centreY, 0));
    viewport->setWidth(sheet.width);
    viewport->setHeight(sheet.height);
    viewport->setViewDirection(AcGeVector3d::kZAxis);
    viewport->setViewTarget(sheet.target);
    viewport->setViewCenter(AcGePoint2d(0, 0));
    viewport->setViewHeight(sheet.height * sheet.scale / 1000.0);
    viewport->setTwistAngle(sheet.twistDegrees * kPi / 180.0);
    append(db, paperId, viewport, "VIEWPORTS");
    // The title under the view, at its left edge.
    const std::string title = std::string(sheet.title) + " 1:" + std::to_string(sheet.scale);
    const AcGePoint3d at((kSheetWidth - sheet.width) / 2, sheet.centreY - sheet.height / 2 - 8.0, 0);
    append(db, paperId, new AcDbText(at, title.c_str(), AcDbObjectId::kNull, 3.5, 0.0), "TEXT");
  }
}

// The standard style with the sizes of the marks the layings draw (given for 1:50): the
// dimension ticks and strokes, the harp strokes, the cut markers and the leaders.
TRV_CRcStyle* layingStyle() {
  auto* style = new TRV_CRcStyle();
  const std::pair<TRV_CRcEnums::LineName, double> sizes[] = {
      {TRV_CRcEnums::kLnSoBArrows, 0.2}, {TRV_CRcEnums::kLnBV2MarkAndArrows, 0.3}, {TRV_CRcEnums::kLnBV2Marks, 0.3},
      {TRV_CRcEnums::kLnOffsets, 0.2},   {TRV_CRcEnums::kLnCutMarkers, 0.1},        {TRV_CRcEnums::kLnArrowsAndCutMarkers, 0.1},
      {TRV_CRcEnums::kLnArrowToBarMark, 1.0}, {TRV_CRcEnums::kLnBendingSymbols, 0.2}};
  for (const auto& [kind, length] : sizes) {
    TRV_CStyleLine line = style->getRcLine(kind);
    line.m_Length = length;
    style->setRcLine(kind, line);
  }
  // Cuts crossed by their marker, of a radius of at least 6 cm so that the bars show.
  style->setDrawStyle(static_cast<TRV_CRcEnums::DrawStyle>(1));
  style->setMinRadius(60.0);
  return style;
}

void buildLayingDrawing(AcDbDatabase& db) {
  check(trv_setScaleFacToSetup(1.0, &db) == Acad::eOk, "setting metres");
  // Set up at the scale of the sheet's viewports.
  check(trv_setDwgScaleToSetup(125.0, &db) == Acad::eOk, "setting the drawing scale");
  addLayer(db, "TEXT", 3);
  addLayer(db, "BARVIEWS", 1);
  addLayer(db, "LAYINGS", 4);
  addLayer(db, "OUTLINE", 8);
  addToDictionary(namedDictionary(db, kTrvRcStyleDictionary), GetDefaultRcName(), layingStyle());
  append(db, db.modelSpaceId(), new AcDbText(plan::kTitle, "LAYINGS", AcDbObjectId::kNull, 0.5, 0.0), "TEXT");
  TRV_CBarMark* bar = addMark(db, "1", 17, 12.0, plan::kBar1, shapeOf(createShapeA1, plan::kBar1, 8.0), {4.0, 0.8, 0.0});
  addPointerLaying(db, bar);
  addPointersAcrossTheBar(db);
  addSectionLaying(db, bar);
  addSchemaLaying(db, bar);
  addStraightLaying(db, bar, TRV_CRcEnums::kLT_BV1, plan::kArrow);
  addStraightLaying(db, bar, TRV_CRcEnums::kLT_BV2, plan::kOblique);
  addHarpLaying(db, bar);
  addSetListLaying(db, bar);
  addSpiralLaying(db);
  addRunningMetreFrame(db);
  addSingleBars(db, bar);
  addDoubleShearLink(db, bar);
  addLayout(db);
}

const SampleRegistration kSamples("RIRIZURA165", {{"reinforcement-layings.dxf", buildLayingDrawing, nullptr}});

}  // namespace
