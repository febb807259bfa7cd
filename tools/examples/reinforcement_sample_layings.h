#pragma once
// What the reinforcement samples share to lay bars: laying lines below a mark, their sets of
// bars and the sets' place in their line's list, in the drawing's standard reinforcement style.

#include "AcDbDatabase.h"
#include "TRV_CBarMark.h"
#include "TRV_CRcSLView.h"
#include "TRV_CRcSoBView.h"
#include "TRV_CRcStyle.h"
#include "sample_building.h"
#include "trv_rcstyles.h"

namespace samples {

inline AcDbObjectId rcStyleId(AcDbDatabase& db) {
  const TRV_CRcStyle* style = get_RcStyleObj(GetDefaultRcName(), &db);
  check(style != nullptr, "finding the reinforcement style");
  return style != nullptr ? style->objectId() : AcDbObjectId::kNull;
}

// A laying line of the type below the mark, its label at the insertion point, running from
// `from` to `to`, in the drawing, with the multiplier and free text of its label.
inline AcDbObjectId addLayingLine(AcDbDatabase& db, TRV_CBarMark* mark, TRV_CRcEnums::LayingType type,
                                  const AcGePoint3d& insert, const AcGePoint3d& from, const AcGePoint3d& to,
                                  int multiplier = 1, const char* text = "") {
  auto* line = new TRV_CRcSLView(TRV_CViewObject::kOrig_SL, insert, 0.0, mark, TRV_CNBEnums::kNoBlock,
                                 mark->getDiameter(), multiplier, mark->getMaterial(), mark->getLabel(), text, type,
                                 1, 0);
  line->reset(Adesk::kFalse, 0);
  line->addVertexAt(0, AcGePoint2d(from.x, from.y));
  line->addVertexAt(1, AcGePoint2d(to.x, to.y));
  line->setRcStyleId(rcStyleId(db));
  line->getSLSoBDataIdNc(AcDbObjectId::kNull).m_Angle4Block = 0.0;
  const AcDbObjectId lineId = append(db, db.modelSpaceId(), line, "LAYINGS");
  check(mark->addChildDBX(line) > 0, "hanging a laying below its mark");
  return lineId;
}

// A set of bars below the laying line at the insertion point, not yet in the drawing. The set
// counts its bars by place holders, as a set whose bars have no views of their own does.
inline TRV_CRcSoBView* addSet(TRV_CBarMark* mark, const AcDbObjectId& lineId, const AcGePoint3d& insert,
                              TRV_CViewObject::ViewType viewType, double length, double spacing, int bars,
                              double angle = 0.0) {
  auto* set = new TRV_CRcSoBView(viewType, insert, angle, 0.0, nullptr, 1, 0, 1, 1, mark, TRV_CNBEnums::kNoBlock,
                                 length, spacing, 0.0);
  set->reset(Adesk::kFalse, 0);
  set->addVertexAt(0, AcGePoint2d(insert.x, insert.y));
  set->addVertexAt(1, AcGePoint2d(insert.x, insert.y));
  set->setParentIdDBX(lineId);
  for (int i = 0; i < bars; ++i) set->getChildIdsNc().append(AcDbObjectId::kNull);
  return set;
}

// A laying line of the type below the mark and its one set of bars at the insertion point,
// the set not yet in the drawing. The laying line is filed before its set: a set of pointers
// is read with its line known.
inline TRV_CRcSoBView* addLaying(AcDbDatabase& db, TRV_CBarMark* mark, TRV_CRcEnums::LayingType type,
                                 const AcGePoint3d& insert, TRV_CViewObject::ViewType viewType, double length,
                                 double spacing, int bars) {
  const AcDbObjectId lineId = addLayingLine(db, mark, type, insert, insert, insert);
  return addSet(mark, lineId, insert, viewType, length, spacing, bars);
}

// The set in the drawing, in its laying line's list. Its bars have no views of their own (a
// single bar's view is not filed yet): they are drawn beside the set.
inline void placeSet(AcDbDatabase& db, TRV_CRcSoBView* set) {
  const AcDbObjectId setId = append(db, db.modelSpaceId(), set, "LAYINGS");
  TRV_CRcSoBView* open = nullptr;
  check(acdbOpenObject(open, setId, AcDb::kForRead) == Acad::eOk, "opening a set of bars");
  if (open == nullptr) return;
  TRV_CRcSLView* line = nullptr;
  check(acdbOpenObject(line, open->getParentId(), AcDb::kForWrite) == Acad::eOk, "opening a laying line");
  open->close();
  if (line == nullptr) return;
  line->getChildIdsNc().append(setId);
  line->close();
}

// The label of a linear laying moved from the end of its base line, as a detailer drags it
// clear of the line; the leader then runs from the line to it.
inline void moveLabel(TRV_CRcSoBView& set, const AcGeVector3d& by) {
  for (int line = 0; line < TRV_CTextBlockVecs::kNrOfLines; ++line) set.getTextBlockVecsNc(nullptr).setVector(line, by);
}

}  // namespace samples
