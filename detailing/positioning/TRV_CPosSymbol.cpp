// The positioning symbol: its data and accessors, the binding to its style, cloning with the
// styles, audit, listing, and what it leaves to the companion (grips, explode).
#include "TRV_CPosSymbol.h"

#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcGeLineSeg3d.h"
#include "AcUt.h"
#include "TRV_CGripAppData.h"
#include "TRV_CPosSymbol2ARX.h"
#include "trv_detailing.h"
#include "trv_moduleglue.h"
#include "trv_objectopen.h"
#include "trv_positioningstyles.h"
#include "trv_viewportscale.h"

HOST_RX_DEFINE_MEMBERS(TRV_CPosSymbol);
HOST_RX_DEFINE_RXINIT(TRV_CPosSymbol, AcDbEntity, 25, 76, 0, "TRV_POSSYMBOL", "TARPLAN_DBX");

// One companion serves all symbols. It is not owned here, and while it is null, grips and explode
// have nothing to work with.
TRV_CPosSymbol2ARX* TRV_CPosSymbol::ms_pProtExt = nullptr;

namespace {

// The line is passed in so that the report names the failed check and not this helper.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CPosSymbol::kSource, line);
}

}  // namespace

AcDbDatabase* trvPosDatabase(const AcDbObject* object) {
  // A symbol not yet in a drawing, or a null pointer, is measured by the working database.
  return object != nullptr && object->database() != nullptr ? object->database()
                                                            : acdbHostApplicationServices()->workingDatabase();
}

TRV_CPosSymbol::TRV_CPosSymbol(bool fixedTextLines) : m_bFixedTextLines(fixedTextLines) {
  // Binding the block zeroed the flag.
  bCorrectText = 1;
  // The current viewport is known only through the companion, so without it m_mmScale keeps its
  // initial value.
  if (TRV_CPosSymbol2ARX* companion = getProtExt())
    m_mmScale = getmmScale(acdbHostApplicationServices()->workingDatabase(), companion->getCurViewportId());
}

// Frees an outline that no drawing pass has released; the pointer is null otherwise.
TRV_CPosSymbol::~TRV_CPosSymbol() { delete m_pSymbEnt; }

TRV_CPosSymbol2ARX* TRV_CPosSymbol::getProtExt() { return ms_pProtExt; }
void TRV_CPosSymbol::setProtExt(TRV_CPosSymbol2ARX* protExt) { ms_pProtExt = protExt; }

// ---- accessors ----

#define TRV_POS_ACCESSORS(TYPE, NAME)                  \
  const TYPE& TRV_CPosSymbol::get_##NAME() const {     \
    assertReadEnabled();                               \
    return NAME;                                       \
  }                                                    \
  void TRV_CPosSymbol::put_##NAME(const TYPE& value) { \
    assertWriteEnabled();                              \
    NAME = value;                                      \
  }

// Each line makes a getter and a setter that check the open mode and do nothing more: a new value
// does not place the symbol again. The getters return a reference to the member, so it changes
// with the object. Xdir and PosDictId are written out below because their setters do more.
TRV_POS_ACCESSORS(AcGePoint3d, Position)
TRV_POS_ACCESSORS(AcGeVector3d, Normal)
TRV_POS_ACCESSORS(CString, strLabel)
TRV_POS_ACCESSORS(CString, strSubLabel)
TRV_POS_ACCESSORS(CString, strTxtTop)
TRV_POS_ACCESSORS(CString, strTxtDown)
TRV_POS_ACCESSORS(AcGeVector3d, vecLabel)
TRV_POS_ACCESSORS(AcGeVector3d, vecSubLabel)
TRV_POS_ACCESSORS(AcGeVector3d, vecTxtTop)
TRV_POS_ACCESSORS(AcGeVector3d, vecTxtDown)

#undef TRV_POS_ACCESSORS

const AcGeVector3d& TRV_CPosSymbol::get_Xdir() const {
  assertReadEnabled();
  return Xdir;
}

void TRV_CPosSymbol::put_Xdir(const AcGeVector3d& value) {
  assertWriteEnabled();
  // Keeps Xdir at unit length, since it is used as a plain direction: (3,4,0) is stored as
  // (0.6,0.8,0).
  Xdir = value.normal();
}

const AcDbObjectId& TRV_CPosSymbol::get_PosDictId() const {
  assertReadEnabled();
  return PosDictId;
}

void TRV_CPosSymbol::put_PosDictId(const AcDbObjectId& styleId) {
  assertWriteEnabled();
  PosDictId = styleId;
  // The style's values have to be in place before placeSymbol, because the outline it measures
  // depends on them.
  initFromStyle(PosDictId);
  placeSymbol();
}

// ---- style binding ----

void TRV_CPosSymbol::copyStyleValues(const TRVCPositioningStyle& style) {
  // The symbol works with its own copies, so a later change of the style reaches it only when this
  // runs again.
  ThLabel = style.get_ThLabel();
  ColIndexLabel = style.get_ColIndexLabel();
  ThSubLabel = style.get_ThSubLabel();
  ColIndexSubLabel = style.get_ColIndexSubLabel();
  Shape = style.get_Shape();
  ThTextLine = style.get_ThTextLine();
  ColTextLine = style.get_ColTextLine();
  LabelTextStyleId = style.get_LabelTextStyleId();
  SubLabelTextStyleId = style.get_SubLabelTextStyleId();
  TextLineTextStyleId = style.get_TextLineTextStyleId();
  ColSymbol = style.get_ColSymbol();
  SymbolLinetype = style.get_SymbolLinetype();
  SymbolLineweight = style.get_SymbolLineweight();
  // Set only after a real copy; a style that could not be opened leaves the flag as it was.
  m_bStyleLoaded = true;
}

void TRV_CPosSymbol::initFromStyle(const AcDbObjectId& styleId) {
  assertWriteEnabled();
  AcDbObject* object = nullptr;
  // With a null id or an object that does not open, the values held so far remain, though the
  // caller has already stored the new id.
  if (styleId.isNull() || acdbOpenObject(object, styleId, AcDb::kForRead) != Acad::eOk) return;
  // An object of another class gives null and copies nothing, but it still has to be closed below.
  if (const auto* style = TRVCPositioningStyle::cast(object)) copyStyleValues(*style);
  const Acad::ErrorStatus es = object->close();
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
}

// ---- cloning ----

Acad::ErrorStatus TRV_CPosSymbol::deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                            Adesk::Boolean isPrimary) const {
  assertReadEnabled();
  // The styles go first, with the same mapping, so that it can know them by the time the symbol's
  // own references are translated.
  deepCloneStyles(idMap);
  return AcDbEntity::deepClone(owner, clone, idMap, isPrimary);
}

Acad::ErrorStatus TRV_CPosSymbol::wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                              Adesk::Boolean isPrimary) const {
  // Same order as in deepClone: styles before the symbol.
  wblockCloneStyles(idMap);
  return AcDbEntity::wblockClone(owner, clone, idMap, isPrimary);
}

void TRV_CPosSymbol::bindStyle(const AcDbObjectId& styleId) {
  assertWriteEnabled();
  // Unlike put_PosDictId this does not place the symbol, so its position stays untouched.
  PosDictId = styleId;
  initFromStyle(PosDictId);
}

// ---- audit ----

Acad::ErrorStatus TRV_CPosSymbol::audit(AcDbAuditInfo* info) {
  if (PosDictId.isNull()) {
    // Bound to "Standard" whether or not the audit fixes errors, so an audit that opened the
    // object for read lends it write access for the binding; the fix counts once it is made.
    AcDbObjectId dictId;
    // Without a styles dictionary there is nothing to bind to, and no error is counted.
    if (getPositioningDictionary(trvPosDatabase(this), dictId) == Acad::eOk) {
      info->errorsFound(1);
      // True only if this call raised the access itself, so that the end of the block takes back
      // no write access the caller had.
      const bool upgraded = !isWriteEnabled() && upgradeOpen() == Acad::eOk;
      if (isWriteEnabled()) {
        AcDbDictionary* dict = nullptr;
        if (acdbOpenObject(dict, dictId, AcDb::kForRead) == Acad::eOk) {
          // Writes the id straight into the member; if the default style is missing, the check
          // reports it.
          const Acad::ErrorStatus es = dict->getAt(GetDefaultPOSIName(), PosDictId);
          assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
          dict->close();
        }
        // Does nothing for an id that is still null, in which case the error stays counted as
        // found but not as fixed.
        initFromStyle(PosDictId);
        if (!PosDictId.isNull()) info->errorsFixed(1);
      }
      if (upgraded) downgradeOpen();
    }
  }
  // Comes after the binding, so a shape just copied from the style is checked too. Unlike the
  // binding, this repair is made only when the audit is to fix errors.
  if (Shape < TRVCPositioningStyle::kCircle || Shape > TRVCPositioningStyle::kDecagon) {
    info->errorsFound(1);
    if (info->fixErrors()) {
      assertWriteEnabled();
      Shape = TRVCPositioningStyle::kCircle;
      info->errorsFixed(1);
    }
  }
  // The entity's own audit runs last and gives the result.
  return AcDbEntity::audit(info);
}

// ---- listing ----

void TRV_CPosSymbol::list() const {
  AcDbEntity::list();
  CString styleName;
  // A style that does not open (or is no style) raises the box and the listing goes on; the
  // opener's status must not leave the listing.
  if (!PosDictId.isNull()) {
    try {
      TRV_CAutoAcPtr<TRVCPositioningStyle> style(PosDictId, AcDb::kForRead);
      assertThat(style.get() != nullptr, "style not opened", __LINE__);
      if (style.get() != nullptr) styleName = style->getStyleName();
    } catch (const Acad::ErrorStatus es) {
      assertThat(false, acadErrorStatusText(es), __LINE__);
    }
  }
  acutPrintf("\n%s    : %s\n", static_cast<const char*>(trvDetString(kStrPosStyle)),
             static_cast<const char*>(styleName));
  // The casts are needed because acutPrintf takes variable arguments, where a CString would not be
  // converted to a character pointer by itself.
  auto line = [](TRV_DetString caption, const CString& value) {
    acutPrintf("%s    : %s\n", static_cast<const char*>(trvDetString(caption)), static_cast<const char*>(value));
  };
  line(kStrPosLabel, strLabel);
  line(kStrPosTextLine1, strTxtTop);
  line(kStrPosTextLine2, strTxtDown);
  // Virtual: by default the start and end point are listed, while single positioning lists its
  // insertion point.
  listPoints();
}

void TRV_CPosSymbol::listPoint(TRV_DetString caption, const AcGePoint3d& p) {
  acutPrintf("%s    : X = %f, Y = %f, Z = %f\n", static_cast<const char*>(trvDetString(caption)), p.x, p.y, p.z);
}

void TRV_CPosSymbol::listPoints() const {
  AcGePoint3d start, end;
  lineOf(start, end);
  listPoint(kStrPosStartPoint, start);
  listPoint(kStrPosEndPoint, end);
}

// ---- left to the companion ----

Acad::ErrorStatus TRV_CPosSymbol::getGripStretchPoints(AcGePoint3dArray& points, int mode) const {
  // Mode 0 asks for grips and mode 1 for stretch points. Without the companion the array stays as
  // it is and the result is still eOk.
  if (TRV_CPosSymbol2ARX* companion = getProtExt()) return companion->getGripStretchPoints(this, points, mode);
  return Acad::eOk;
}

void TRV_CPosSymbol::getLineVector(AcGePoint3d& start, AcGePoint3d& end, AcGeVector3d& vector) const {
  // The vector has the full length of the line, not unit length, and is left unchanged when the
  // symbol has no line.
  if (lineOf(start, end)) vector = end - start;
}

Acad::ErrorStatus TRV_CPosSymbol::getGripPoints(AcDbGripDataPtrArray& grips, const double, const int,
                                                const AcGeVector3d&, const int) const {
  AcGePoint3dArray points;
  const Acad::ErrorStatus es = getGripStretchPoints(points, 0);
  // The points keep the companion's order, as their indices come back in moveGripStretchPointsAt.
  for (const AcGePoint3d& point : points) trvAddGripPoint(grips, point, 0);
  return es;
}

Acad::ErrorStatus TRV_CPosSymbol::getStretchPoints(AcGePoint3dArray& stretchPoints) const {
  return getGripStretchPoints(stretchPoints, 1);
}

Acad::ErrorStatus TRV_CPosSymbol::explode(AcDbVoidPtrArray& entitySet) const {
  if (TRV_CPosSymbol2ARX* companion = getProtExt()) return companion->explode(this, entitySet);
  // Tells the caller that nothing was exploded, where the point queries above answer eOk.
  return Acad::eNotImplementedYet;
}

// ---- shared by the subclasses ----

bool TRV_CPosSymbol::firstCrossing(const AcGePoint3d& from, const AcGePoint3d& to, const AcDbEntity* outline,
                                   AcGePoint3d& crossing) const {
  // On false, crossing is left untouched, and callers build on that: the leaders of single
  // positioning keep the previous start, and setSymbolPosition keeps Position.
  if (outline == nullptr) return false;
  AcDbLine segment(from, to);
  AcGePoint3dArray points;
  // Neither operand is extended, so a segment that ends inside the outline has no crossing. With a
  // circle of radius 2 around (0,0), a segment from the centre to (10,0) gives (2,0), one to (1,0)
  // gives none.
  segment.intersectWith(outline, AcDb::kOnBothOperands, points);
  if (points.isEmpty()) return false;
  // The first point in the order returned, not sorted by distance from the start.
  crossing = points[0];
  return true;
}

double TRV_CPosSymbol::distanceAlong(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point) {
  // The nearest point lies on the segment, so the result runs from 0 to its length. Between (0,0)
  // and (10,0) the point (4,3) gives 4, (12,1) gives 10 and (-2,1) gives 0.
  return start.distanceTo(AcGeLineSeg3d(start, end).closestPointTo(point));
}

AcDbEntity* TRV_CPosSymbol::outlineAtPosition() const {
  double rad = 0, width = 0, height = 0, angle = 0;
  getRadWidthHeight(rad, width, height, angle);
  AcDbEntity* outline = nullptr;
  // The caller owns the outline and has to delete it. It may be null, which firstCrossing accepts.
  getSymbEnt(Position, angle, rad, width, height, outline);
  return outline;
}
