// How an elevation mark draws itself, per viewport: its properties on the draw context, the
// frame in which symbol and text are oriented, the reference point marker, the symbol line,
// the extension line with its two knees, and the symbol block drawn entity by entity so that
// the same code makes proxy graphics. The same functions make the entities of explode.
#include <cmath>
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbSolid.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeLine3d.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AfxWin.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CSaveProxyDbx.h"
#include "TRV_DAVTransactionManager.h"
#include "gl_tolerances.h"
#include "trv_capturequeries.h"
#include "trv_detailing.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"
#include "trv_workingdatabase.h"

namespace {

// Turns a mark's stored points and options into graphics. viewportDraw and saveAs both end in
// commonDraw, which refreshes the display parameters, prepares the draw context and then draws
// marker, symbol line, extension line, symbol and text in that order. The drawing methods are
// const but share mutable members: setDisplayParameters must have filled m_TextHeight and
// m_SymbolTransform before the lines are drawn, and drawExtensionLine writes back the knees that
// are not fixed. With exploding set, the same geometry goes into the caller's array as new
// entities. The last part finds the symbol block for a kind and caches its id.
constexpr double kHalfPi = 1.5707963267948966;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CHoehenKote::kSource, line);
}

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// The symbol block is drawn entity by entity and never inserted: marked referenced, so that
// it does not pass for unused.
void markReferenced(AcDbObjectId block) {
  // A block that was not found is an ordinary case here and passes without an assertion.
  if (!block.isValid()) return;
  const Acad::ErrorStatus es = acdbSetReferenced(block);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
}

// The transform that takes the world axes onto x, y, z (about the origin).
AcGeMatrix3d alignWith(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z) {
  return AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                     AcGeVector3d::kZAxis, AcGePoint3d::kOrigin, x, y, z);
}

// The record of the name in the table, or null.
template <class Table>
AcDbObjectId recordNamed(AcDbDatabase* db, const char* name) {
  // A null database, a table that does not open and an unknown name all end in the same null id,
  // so callers have one case to test.
  Table* table = nullptr;
  if (db == nullptr || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

// Whether the layer shows (neither frozen nor off); a layer that does not open does not.
bool layerShows(AcDbObjectId layerId) {
  AcDbLayerTableRecord* layer = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(layer, layerId, AcDb::kForRead);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (es != Acad::eOk) return false;
  // A locked layer still shows, so locking is not asked about here, unlike in
  // infoEditMultiEnabled.
  const bool shows = !layer->isFrozen() && !layer->isOff();
  layer->close();
  return shows;
}

// Shared by all marks and never reset in this file: symbols are redrawn constantly, and without
// the flag each redraw of an unsupported item would open another message box.
bool onlySymbolItemWarned = false;

}  // namespace

// ---- frame and parameters ----

void TRV_CHoehenKote::setDisplayParameters() const {
  refreshMassstab();
  // A dimscale of 50, a dimtxt of 0.25 and a viewport scale of 1 give a text height of 12.5.
  // Without a style the last height stays in force.
  if (TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle(); style.get() != nullptr)
    m_TextHeight = style->dimscale() * style->dimtxt() * m_ViewportScale;
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
  if (chain.get() == nullptr) return;
  // The angle is measured from a quarter turn. With zero direction (1, 0, 0), normal (0, 0, 1) and
  // koordinatenZuwachs of pi/2, a is 0 and the transform leaves directions as they are; with
  // koordinatenZuwachs 0 it turns them by -pi/2, so the x axis becomes (0, -1, 0).
  const double a = chain->koordinatenZuwachs() - kHalfPi;
  const AcGeVector3d x = chain->zeroDirection().normal();
  const AcGeVector3d y = m_Normal.crossProduct(x).normal();
  // The right-hand factor acts first: the axes are aligned, then turned. The line methods apply
  // the result to vectors only, so its translation part has no effect there.
  m_SymbolTransform =
      AcGeMatrix3d::rotation(a, AcGeVector3d::kZAxis, m_SymbolBasePoint) * alignWith(x, y, m_Normal);
}

AcGeMatrix3d TRV_CHoehenKote::setGeometryOfBlock() const {
  // Must come first, because the scaling below uses the text height it refreshes.
  setDisplayParameters();
  AcGeMatrix3d t;
  if (TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette(); chain.get() != nullptr) {
    double a = trv_wmod(chain->koordinatenZuwachs() - kHalfPi);
    const AcGeVector3d x = chain->zeroDirection().normal();
    const AcGeVector3d y = m_Normal.crossProduct(x).normal();
    // Half a turn puts the symbol upside down. The angle is local to the block, so
    // m_SymbolTransform and with it the symbol line keep their direction.
    if (m_Direction == kOben) a += M_PI;
    t = AcGeMatrix3d::rotation(a, AcGeVector3d::kZAxis, m_SymbolBasePoint) * alignWith(x, y, m_Normal);
  }
  // Symbol blocks are drawn in units of the text height: an item 1 long becomes 2.5 long at a text
  // height of 2.5.
  t = AcGeMatrix3d::scaling(m_TextHeight) * t;
  // Replaces whatever translation rotation and scaling produced, so the block's origin lands
  // exactly on the symbol base point.
  t.setTranslation(m_SymbolBasePoint.asVector());
  return t;
}

// The y axis of the result stands at the angle koordinatenZuwachs from the zero direction: pi/2
// makes it perpendicular to that direction, 0 makes it the zero direction itself. The caller
// passes its open chain, which spares a second opening.
AcGeMatrix3d TRV_CHoehenKote::heightFrame(const TRV_CHoehenKotenKette& chain) const {
  const double a = chain.koordinatenZuwachs() - kHalfPi;
  const AcGeVector3d x = chain.zeroDirection().normal();
  const AcGeVector3d y = m_Normal.crossProduct(x).normal();
  return AcGeMatrix3d::rotation(a, m_Normal, m_bezugsPunkt) * alignWith(x, y, m_Normal);
}

Adesk::UInt16 TRV_CHoehenKote::lineColorIndex(const AcDbDimStyleTableRecord* style) const {
  if (style == nullptr) return working() != nullptr ? working()->dimclrd().colorIndex() : colorIndex();
  const AcCmColor color = style->dimclrd();
  return color.isByBlock() ? colorIndex() : color.colorIndex();
}

AcDbLine* TRV_CHoehenKote::explodedLine(const AcGePoint3d& from, const AcGePoint3d& to,
                                        const AcDbDimStyleTableRecord* style, bool continuous) const {
  auto* line = new AcDbLine(from, to);
  // General properties come first and are then overridden one by one; in the other order they
  // would wipe out the dimension line's colour and lineweight. The new line belongs to the caller.
  line->setPropertiesFrom(this);
  if (style != nullptr || !continuous) line->setColorIndex(lineColorIndex(style));
  if (style != nullptr) line->setLineWeight(style->dimlwd());
  line->setLayer(layerId());
  if (continuous) line->setLinetype("CONTINUOUS");
  return line;
}

// ---- drawing ----

Adesk::Boolean TRV_CHoehenKote::worldDraw(AcGiWorldDraw*) { return Adesk::kFalse; }

// Reached for each viewport because worldDraw returns kFalse, which tells the host that the
// graphics depend on the viewport.
void TRV_CHoehenKote::viewportDraw(AcGiViewportDraw* vd) { commonDraw(vd); }

void TRV_CHoehenKote::saveAs(AcGiWorldDraw* wd, AcDb::SaveType) {
  if (trv_getSaveProxy() != 0) commonDraw(wd);
}

Acad::ErrorStatus TRV_CHoehenKote::getGeomExtents(AcDbExtents& extents) const {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable,
                    [&] { return trv_getGeomExtents(this, extents); });
}

// The display parameters are refreshed before anything is drawn, since the line methods only read
// them. The order of the drawing calls matters too, as they all work on one set of traits and
// leave changes behind for the next.
void TRV_CHoehenKote::commonDraw(AcGiCommonDraw* draw) const {
  trvGuarded(this, kTrvNoOpenCheck, [&] {
    const AcGiRegenType regen = draw->regenType();
    TRV_DAVTransactionManager scope(working());
    // The host draws marks without opening them: no open-state assertion here.
    setDisplayParameters();
    TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    if (style.get() != nullptr) traits.setColor(lineColorIndex(style.get()));
    // A mark not yet added to a drawing has no database, so the working one supplies the linetype.
    AcDbDatabase* db = database() != nullptr ? database() : working();
    if (const AcDbObjectId continuous = recordNamed<AcDbLinetypeTable>(db, "CONTINUOUS"); !continuous.isNull())
      traits.setLineType(continuous);
    if (style.get() != nullptr && regen != kAcGiForExplode && regen != kAcGiSaveWorldDrawForProxy)
      traits.setLineWeight(style->dimlwd());
    AcGeMatrix3d w;
    trv_CommonDrawGetModelToWorldTransform(draw, w);
    if (!w.isEqualTo(m_ModelToWorld)) m_ModelToWorld = w;
    traits.setSelectionMarker(0);

    drawMark(draw, false);
    if (m_ZeichneStrich) drawSymbolLine(draw, false, nullptr);
    drawExtensionLine(draw, false, nullptr);
    // Stands after the lines because the symbol's items set colour, layer and linetype on the
    // context and do not restore them; lines drawn later would inherit those of the last item.
    drawSymbol(draw, false, nullptr);
    drawText(draw, false, nullptr);
  });
}

void TRV_CHoehenKote::drawMark(AcGiCommonDraw* draw, bool exploding) const {
  if (exploding) return;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  // The marker goes on the DEFPOINTS layer, which the host does not plot. Where the working
  // drawing has no such layer, the current one is kept.
  if (const AcDbObjectId defpoints = recordNamed<AcDbLayerTable>(working(), "DEFPOINTS"); !defpoints.isNull())
    traits.setLayer(defpoints);
  const AcGiRegenType regen = draw->regenType();
  if (regen != kAcGiForExplode && regen != kAcGiSaveWorldDrawForProxy)
    if (TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle(); style.get() != nullptr)
      traits.setLineWeight(style->dimlwd());
  if (traits.layerId().isNull()) return;
  if (layerShows(traits.layerId())) {
    // Two equal points make a line of no length, which shows as a dot at the reference point.
    const AcGePoint3d points[2] = {m_bezugsPunkt, m_bezugsPunkt};
    trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
  }
  // Put back even when no dot was drawn, so that the lines that follow are on the mark's own
  // layer.
  traits.setLayer(layerId());
}

void TRV_CHoehenKote::drawSymbolLine(AcGiCommonDraw* draw, bool exploding,
                                     AcDbVoidPtrArray* entities) const {
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  // Reaches 1.5 text heights to either side: at a text height of 2 the line is 6 long, with the
  // symbol base point in its middle.
  const AcGeVector3d v = m_SymbolTransform * AcGeVector3d(1.5 * m_TextHeight, 0, 0);
  const AcGePoint3d points[2] = {m_SymbolBasePoint - v, m_SymbolBasePoint + v};
  // In this mode the array must not be null and takes over the new line; the draw context is not
  // used.
  if (exploding) {
    entities->append(explodedLine(points[0], points[1], style.get(), true));
    return;
  }
  draw->subEntityTraits().setColor(lineColorIndex(style.get()));
  trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
}

void TRV_CHoehenKote::drawExtensionLine(AcGiCommonDraw* draw, bool exploding,
                                        AcDbVoidPtrArray* entities) const {
  // Where no extension line is needed, free knees collapse onto the reference point, so no
  // position from an earlier drawing survives. Fixed knees keep their place.
  auto kneesFollowReference = [&] {
    if (!m_KneeAtRefFixed) m_KneeAtRef = m_bezugsPunkt;
    if (!m_KneeAtSymbolFixed) m_KneeAtSymbol = m_bezugsPunkt;
  };
  const double d0 = m_bezugsPunkt.distanceTo(m_SymbolBasePoint);
  if (d0 == 0.0) {
    kneesFollowReference();
    return;
  }
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
  if (chain.get() == nullptr) return;
  const AcGeMatrix3d n = heightFrame(*chain);
  const AcGeVector3d up = n * AcGeVector3d::kYAxis;
  // Endless in both directions through the reference point. With that point at (0, 0) and up (0,
  // 1), a symbol at (10, 0) is 10 from both point and line, so nothing is drawn; at (10, 5) it is
  // 11.18 from the point but 10 from the line, and an extension line is needed.
  const AcGeLine3d heightLine(m_bezugsPunkt, up);
  // Straight across from the reference point the symbol needs no extension line.
  if (std::fabs(d0 - heightLine.distanceTo(m_SymbolBasePoint)) < GL_EPS) {
    kneesFollowReference();
    return;
  }
  const double h = m_TextHeight;
  const AcGePoint3d c = heightLine.closestPointTo(m_SymbolBasePoint);
  // Tells on which side of the height line the symbol stands: 1 towards up x normal, -1 on the
  // other side. A symbol exactly on the line counts as 1.
  const double s = up.crossProduct(m_Normal).dotProduct(m_SymbolBasePoint - c) < 0.0 ? -1.0 : 1.0;
  const AcGePoint3d p0 = m_ZeichneStrich
                             ? m_SymbolBasePoint + m_SymbolTransform * AcGeVector3d(-s * 1.5 * h, 0, 0)
                             : m_SymbolBasePoint;
  AcGePoint3d p1 = p0;
  const AcGePoint3d q = m_bezugsPunkt + n * AcGeVector3d(s * 2 * h, 0, 0);

  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> segments;
  bool continuous = true;
  // A knee needs room between symbol and height line. At text height 2 with the symbol line shown,
  // reference (0, 0), up (0, 1) and symbol (10, 5) give p0 (7, 5) and q (4, 0): 4 is less than 7,
  // so the line bends at q. With the symbol at (5, 5), p0 is (2, 5), and one straight segment
  // remains. A fixed knee forces the bent form.
  if (heightLine.distanceTo(q) < heightLine.distanceTo(p0) || m_KneeAtRefFixed || m_KneeAtSymbolFixed) {
    AcGePoint3d p2 = q;
    if (m_KneeAtRefFixed) p2 = m_KneeAtRef;
    else m_KneeAtRef = p2;
    if (m_KneeAtSymbolFixed) p1 = m_KneeAtSymbol;
    else m_KneeAtSymbol = p1;
    // Unless the knee at the symbol is fixed, p1 equals p0 and this piece would have no length.
    if (!p0.isEqualTo(p1)) segments.emplace_back(p0, p1);
    segments.emplace_back(p1, p2);
    if (m_ShowFirstExtensionSegment) segments.emplace_back(p2, m_bezugsPunkt);
  } else {
    // Reached only when neither knee is fixed, so overwriting both loses no user setting.
    m_KneeAtRef = m_bezugsPunkt;
    m_KneeAtSymbol = p0;
    segments.emplace_back(p0, m_bezugsPunkt);
    // The single segment keeps the mark's own linetype.
    continuous = false;
  }
  if (exploding) {
    for (const auto& [from, to] : segments)
      entities->append(explodedLine(from, to, style.get(), continuous));
    return;
  }
  if (style.get() != nullptr) draw->subEntityTraits().setColor(lineColorIndex(style.get()));
  for (const auto& [from, to] : segments) {
    const AcGePoint3d points[2] = {from, to};
    trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
  }
}

void TRV_CHoehenKote::drawSymbol(AcGiCommonDraw* draw, bool exploding,
                                 AcDbVoidPtrArray* entities) const {
  try {
    // The exploding flag is tested first here and below, so the draw context is not touched while
    // exploding.
    if (!exploding && draw->regenType() == kAcGiShadedDisplay) return;
    const AcGiFillType fill = (!exploding && draw->isDragging()) ? kAcGiFillNever : kAcGiFillAlways;
    TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
    ensureBlockId();
    if (!m_BlockId.isValid()) return;
    const AcGeMatrix3d t = setGeometryOfBlock();
    const Adesk::UInt16 color = lineColorIndex(style.get());
    if (exploding) {
      // The exploded symbol stays one block reference and is not broken into its items. The array
      // takes it over.
      auto* reference = new AcDbBlockReference(m_SymbolBasePoint, m_BlockId);
      reference->setPropertiesFrom(this);
      reference->setBlockTransform(t);
      reference->setColorIndex(color);
      if (style.get() != nullptr) reference->setLineWeight(style->dimlwd());
      entities->append(reference);
      return;
    }
    draw->subEntityTraits().setFillType(fill);
    AcDbBlockTableRecord* block = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(block, m_BlockId, AcDb::kForRead);
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    if (es != Acad::eOk) return;
    TRV_CClosing<AcDbBlockTableRecord> closing;
    closing.out() = block;
    AcDbBlockTableRecordIterator* walk = nullptr;
    es = block->newIterator(walk);
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    if (es != Acad::eOk) return;
    // Declared after the closing guard, so the iterator is destroyed before its block is closed.
    std::unique_ptr<AcDbBlockTableRecordIterator> iterator(walk);
    const AcDbObjectId layerZero = recordNamed<AcDbLayerTable>(block->database(), "0");
    for (; !iterator->done(); iterator->step()) {
      AcDbEntity* item = nullptr;
      es = iterator->getEntity(item, AcDb::kForRead);
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      if (es != Acad::eOk) continue;
      TRV_CClosing<AcDbEntity> closeItem;
      closeItem.out() = item;
      AcDbEntity* copy = nullptr;
      if (item->getTransformedCopy(t, copy) != Acad::eOk || copy == nullptr) {
        drawSymbolItemForProxy(draw, *item);  // reports what cannot be copied
        continue;
      }
      // The copy belongs to no database, so it must be deleted here once drawn.
      std::unique_ptr<AcDbEntity> owned(copy);
      // Colour 0 is ByBlock. Such items take the mark's line colour, and items on layer 0 take the
      // mark's layer, just as they would in an inserted block.
      if (copy->colorIndex() == 0) copy->setColorIndex(color);
      if (item->layerId() == layerZero) {
        es = copy->setLayer(layerId());
        assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      }
      drawSymbolItemForProxy(draw, *copy);
    }
  } catch (...) {
    // A symbol that cannot be drawn leaves the rest of the mark drawn.
  }
}

void TRV_CHoehenKote::drawSymbolItemForProxy(AcGiCommonDraw* draw, const AcDbEntity& entity) const {
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setColor(entity.colorIndex());
  traits.setLayer(entity.layerId());
  traits.setLineType(entity.linetypeId());
  if (!layerShows(traits.layerId())) return;
  // isA gives the exact class, so the casts below hold and derived classes fall through to the
  // last branch.
  const std::string kind = entity.isA()->name();
  if (kind == "AcDbLine") {
    const auto& line = static_cast<const AcDbLine&>(entity);
    const AcGePoint3d points[2] = {line.startPoint(), line.endPoint()};
    trv_CommonDrawPolyline(draw, 2, points, nullptr, -1);
  } else if (kind == "AcDbSolid") {
    const auto& solid = static_cast<const AcDbSolid&>(entity);
    // The outline runs through the corners 0, 1, 3, 2, as the host draws a SOLID; equal last
    // corners make a triangle.
    static const int kOutline[4] = {0, 1, 3, 2};
    AcGePoint3d points[4];
    for (int i = 0; i < 4; ++i) {
      const Acad::ErrorStatus es = solid.getPointAt(kOutline[i], points[i]);
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    }
    // Corners (0, 0), (4, 0), (0, 3), (4, 3) are drawn as (0, 0), (4, 0), (4, 3), (0, 3); in
    // stored order the outline would cross itself.
    trv_CommonDrawPolygon(draw, points[2].isEqualTo(points[3]) ? 3 : 4, points);
  } else if (kind == "AcDbCircle") {
    const auto& circle = static_cast<const AcDbCircle&>(entity);
    const AcGiFillType fill = traits.fillType();
    // Circles show as outlines only. The old fill is restored because a solid that follows still
    // needs it.
    traits.setFillType(kAcGiFillNever);
    trv_CommonDrawCircle(draw, circle.center(), circle.radius(), circle.normal());
    traits.setFillType(fill);
  } else if (kind == "AcDbPolyline") {
    trv_CommonDrawPline(draw, static_cast<const AcDbPolyline&>(entity), -1);
  } else if (kind == "AcDbAttributeDefinition" &&
             std::string(static_cast<const AcDbAttributeDefinition&>(entity).tagConst()) == kInsertPointTag) {
    // Marks where the text goes; not drawn.
  } else if (!onlySymbolItemWarned) {
    // Set before the box opens, because its message loop can bring another redraw back to this
    // point.
    onlySymbolItemWarned = true;
    AfxMessageBox(trvDetString(kStrSymbolNotInProxy), MB_OK, 0);
  }
}

// ---- the symbol block ----

CString TRV_CHoehenKote::kindToBlockname() const {
  switch (m_Kind) {
    case kRoh: return "TRV_LevelMark_Raw";
    case kFertig: return "TRV_LevelMark_Finished";
    case kHalbhalb: return "TRV_LevelMark_Half";
    case kDraufsicht: return "TRV_LevelMark_TopView";
    case kBenutzerdefiniert: return m_UserDefinedBlock;
  }
  // A kind outside the enumeration gets an empty name, for which kindInternal skips the search by
  // ending.
  return "";
}

// Searches the working database, not the mark's own, so callers with a foreign mark switch first.
// When nothing is found, a block id that is still valid is kept.
void TRV_CHoehenKote::kindInternal(const CString& name) {
  AcDbBlockTable* table = nullptr;
  AcDbDatabase* db = working();
  if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    if (!m_BlockId.isValid()) m_BlockId = AcDbObjectId::kNull;
    return;
  }
  TRV_CClosing<AcDbBlockTable> closing;
  closing.out() = table;
  AcDbObjectId found;
  if (table->getAt(name, found) == Acad::eOk) {
    m_BlockId = found;
    return;
  }
  // A block whose name ends with the standard name serves too (a renamed or bound block).
  AcDbSymbolTableIterator* walk = nullptr;
  // An empty name is kept out, since every block name ends with it and the first one would match.
  if (!name.IsEmpty() && table->newIterator(walk) == Acad::eOk) {
    std::unique_ptr<AcDbSymbolTableIterator> iterator(walk);
    const CString wanted = CString(name).MakeUpper();
    for (; !iterator->done(); iterator->step()) {
      AcDbSymbolTableRecord* record = nullptr;
      Acad::ErrorStatus es = iterator->getRecord(record, AcDb::kForRead);
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      if (es != Acad::eOk) continue;
      const char* recordName = nullptr;
      es = record->getName(recordName);
      assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
      // The name is the record's own memory, so it is copied before the record is closed.
      const CString upper = CString(recordName != nullptr ? recordName : "").MakeUpper();
      const AcDbObjectId id = record->objectId();
      record->close();
      // "PLAN$0$TRV_LevelMark_Raw" serves for "TRV_LevelMark_Raw", whatever the case. Of several
      // matches the first in the iterator's order wins.
      if (upper.GetLength() >= wanted.GetLength() && upper.Right(wanted.GetLength()) == wanted) {
        m_BlockId = id;
        return;
      }
    }
  }
  if (!m_BlockId.isValid()) m_BlockId = AcDbObjectId::kNull;
}

void TRV_CHoehenKote::kind(KotenArt kind) {
  TRV_DAVTransactionManager scope(database());
  assertWriteEnabled();
  m_Kind = kind;
  auto lookUp = [&] {
    if (m_Kind != kBenutzerdefiniert) {
      kindInternal(kindToBlockname());
      return;
    }
    try {
      // User-defined blocks are matched by their full name only, without the search by ending. An
      // unknown name leaves a valid earlier block in place.
      const AcDbObjectId id = recordNamed<AcDbBlockTable>(working(), m_UserDefinedBlock);
      if (!id.isNull()) m_BlockId = id;
      else if (!m_BlockId.isValid()) m_BlockId = AcDbObjectId::kNull;
    } catch (...) {
      CString message;
      message.Format(trvDetString(kStrBlockMissing), static_cast<const char*>(m_UserDefinedBlock));
      acutPrintf("%s\n", static_cast<const char*>(message));
      m_BlockId = AcDbObjectId::kNull;
    }
  };
  // For a foreign mark the working drawing's standard block has precedence; its own database is
  // searched only when that block is absent.
  if (trvIsForeignDatabase(database()) && m_Kind >= kRoh && m_Kind <= kDraufsicht &&
      recordNamed<AcDbBlockTable>(working(), kindToBlockname()).isNull()) {
    TRV_CWorkingDatabaseSwitch toOwn(database());
    lookUp();
  } else {
    lookUp();
  }
  markReferenced(m_BlockId);
}

void TRV_CHoehenKote::ensureBlockId() const {
  // Runs with every symbol drawing, so a valid id ends it at once and the table search is not
  // repeated.
  if (m_BlockId.isValid()) return;
  AcDbDatabase* db = database() != nullptr ? database() : working();
  if (m_Kind == kBenutzerdefiniert) {
    const AcDbObjectId id = recordNamed<AcDbBlockTable>(db, m_UserDefinedBlock);
    // The id stays unset, so the next drawing tries again and finds a block defined in the
    // meantime.
    if (id.isNull()) return;
    m_BlockId = id;
    markReferenced(m_BlockId);
    return;
  }
  // Finding the block is what the kind setter does; the mark is open for read here.
  auto* self = const_cast<TRV_CHoehenKote*>(this);
  // A mark outside any database or already open for write is searched for directly, without
  // transaction scope or database switch.
  if (objectId().isNull() || isWriteEnabled()) {
    self->kindInternal(kindToBlockname());
    markReferenced(m_BlockId);
    return;
  }
  TRV_DAVTransactionManager scope(database());
  if (database() != nullptr && trvIsForeignDatabase(database())) {
    TRV_CWorkingDatabaseSwitch toOwn(database());
    self->kindInternal(kindToBlockname());
  } else {
    self->kindInternal(kindToBlockname());
  }
  markReferenced(m_BlockId);
}
