// What an elevation mark answers to editing: grip and stretch points and their moves, snaps,
// intersections, transformation, explode, its listing, erase and unerase, and the audit.
// Editing keeps the chain in step; damaged marks are repaired and put on their own layer.
#include "AcDbAuditInfo.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbSymbolTable.h"
#include "AcUt.h"
#include "AfxWin.h"
#include "TRV_CHoehenKote.h"
#include "TRV_CHoehenKotenKette.h"
#include "TRV_CInfoDialogBase.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_detailing.h"
#include "trv_elevationlinks.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Failure is reported with the text and line, but callers do not rely on it to stop them:
// moveObjectToLayerForDamagedObjects tests the status again and returns by itself.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CHoehenKote::kSource, line);
}

AcDbDatabase* working() { return acdbHostApplicationServices()->workingDatabase(); }

// The label goes in as an argument, not as part of the format, so a percent sign in it is harmless
// to the numbers after it. %f gives six decimals: 12.5 is listed as 12.500000.
CString pointLine(const CString& label, const AcGePoint3d& p) {
  CString line;
  line.Format("%s: X = %f, Y = %f, Z = %f\n", static_cast<const char*>(label), p.x, p.y, p.z);
  return line;
}

}  // namespace

// ---- grips and stretch ----

Acad::ErrorStatus TRV_CHoehenKote::getGripPoints(AcGePoint3dArray& grips, AcDbIntArray&,
                                                 AcDbIntArray&) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    // The order of these appends is a contract with moveGripPointsAt, which gets only indices
    // back. Symbol is 0 and text is 1; knees that have a grip follow from 2, then the reference
    // point or the two line ends. Change the order or a condition here and the wrong point moves
    // there.
    grips.append(m_SymbolBasePoint);
    grips.append(m_TextBasePoint);
    // An unfixed knee lying on the reference point gets no grip, as it would only cover another
    // one. A fixed knee keeps its grip even there, so the user can still pull it away.
    if (m_KneeAtRefFixed || !m_KneeAtRef.isEqualTo(m_bezugsPunkt)) grips.append(m_KneeAtRef);
    if (m_KneeAtSymbolFixed || !m_KneeAtSymbol.isEqualTo(m_bezugsPunkt)) grips.append(m_KneeAtSymbol);
    // With the reference point on the symbol there is no separate point to grip. The two ends of
    // the symbol line stand in for it, if that line is drawn; pulling one of them draws the
    // reference point out.
    if (!m_bezugsPunkt.isEqualTo(m_SymbolBasePoint)) {
      grips.append(m_bezugsPunkt);
    } else if (m_ZeichneStrich) {
      setDisplayParameters();
      const AcGeVector3d v = m_SymbolTransform * AcGeVector3d(1.5 * m_TextHeight, 0, 0);
      grips.append(m_SymbolBasePoint - v);
      grips.append(m_SymbolBasePoint + v);
    }
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CHoehenKote::moveGripPointsAt(const AcDbIntArray& indices,
                                                    const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    setDisplayParameters();
    // This must stay the same vector as in getGripPoints, worked out after setDisplayParameters
    // there too, or the line ends would not lie where their grips were shown. At a text height of
    // 2.5 it is 3.75 long before m_SymbolTransform is applied.
    const AcGeVector3d v = m_SymbolTransform * AcGeVector3d(1.5 * m_TextHeight, 0, 0);
    // New flag values are gathered in locals and stored after the loop. The grip numbering below
    // depends on the stored flags, which therefore must not change while indices are still being
    // decoded.
    bool refFixed = m_KneeAtRefFixed != 0;
    bool symbolFixed = m_KneeAtSymbolFixed != 0;
    bool moved = false;
    auto hasGrip = [&](const AcGePoint3d& knee, bool fixed) {
      return fixed || !knee.isEqualTo(m_bezugsPunkt);
    };
    for (int n = 0; n < indices.length(); ++n) {
      const int i = indices[n];
      if (i == 0) {
        // The text goes along with the symbol and keeps its offset; the knees and the reference
        // point stay where they are.
        m_SymbolBasePoint += offset;
        m_TextBasePoint += offset;
        moved = true;
        continue;
      }
      if (i == 1) {
        m_TextBasePoint += offset;
        // Text moved by its own grip counts as placed by the user, which list() then reports.
        m_TextPosUserDefined = 1;
        moved = true;
        continue;
      }
      // A knee moved is fixed, unless it lands on the reference point.
      int k = 2;
      // Rebuilds the numbering of getGripPoints: k steps on for each knee that has a grip, whether
      // or not it is the one moved. If only the symbol knee has a grip, the first call leaves k at
      // 2 and the second one matches index 2.
      auto kneeGrip = [&](AcGePoint3d& knee, bool storedFixed, bool& fixed) {
        if (!hasGrip(knee, storedFixed)) return;
        if (i == k++) {
          knee += offset;
          fixed = !knee.isEqualTo(m_bezugsPunkt);
          moved = true;
        }
      };
      kneeGrip(m_KneeAtRef, m_KneeAtRefFixed != 0, refFixed);
      kneeGrip(m_KneeAtSymbol, m_KneeAtSymbolFixed != 0, symbolFixed);
      // By now k is the index after the last knee grip: 2 without knee grips, 3 with one, 4 with
      // both. With one knee, index 3 is the reference point or the minus end of the line, and
      // index 4 the plus end.
      if (i != k && i != k + 1) continue;
      // The line ends are not stored points. The reference point is first put on the end that was
      // gripped, so that adding the offset brings it to where the grip was dragged.
      if (m_bezugsPunkt.isEqualTo(m_SymbolBasePoint))
        m_bezugsPunkt = i == k ? m_SymbolBasePoint - v : m_SymbolBasePoint + v;
      m_bezugsPunkt += offset;
      // A reference point dropped onto an end of the symbol line goes back onto the symbol.
      if (!isNewObject() && (m_bezugsPunkt.isEqualTo(m_SymbolBasePoint + v) ||
                             m_bezugsPunkt.isEqualTo(m_SymbolBasePoint - v)))
        m_bezugsPunkt = m_SymbolBasePoint;
      moved = true;
    }
    m_KneeAtRefFixed = refFixed;
    m_KneeAtSymbolFixed = symbolFixed;
    // Indices that match no grip change nothing and cause no redraw.
    if (moved) recordGraphicsModified(Adesk::kTrue);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CHoehenKote::getStretchPoints(AcGePoint3dArray& points) const {
  // Index 0 is the symbol and index 1 the reference point, as moveStretchPointsAt reads them. The
  // text has no stretch point of its own and follows the symbol.
  points.append(m_SymbolBasePoint);
  points.append(m_bezugsPunkt);
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CHoehenKote::moveStretchPointsAt(const AcDbIntArray& indices,
                                                       const AcGeVector3d& offset) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    const AcGePoint3d r0 = m_bezugsPunkt;
    bool moved = false;
    for (int n = 0; n < indices.length(); ++n) {
      if (indices[n] == 0) {
        m_SymbolBasePoint += offset;
        m_TextBasePoint += offset;
        moved = true;
      } else if (indices[n] == 1) {
        m_bezugsPunkt += offset;
        moved = true;
      }
    }
    if (!isNewObject()) {
      TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
      // The chain is touched only on behalf of its controlling mark and only when all its marks
      // are selected. Otherwise each stretched mark would act on the shared chain, or a partial
      // selection would drag the marks left out.
      if (chain.get() != nullptr && chain->allKotenSelected() && chain->isControllingKote(*this)) {
        TRV_DAVTransactionManager scope(database());
        if (chain->upgradeOpen() == Acad::eOk)
          chain->moveReferenzPunkt(m_ModelToWorld * m_bezugsPunkt - r0);
      }
    }
    if (moved) recordGraphicsModified(Adesk::kTrue);
    return Acad::eOk;
  });
}

// ---- queries ----

Acad::ErrorStatus TRV_CHoehenKote::getOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&,
                                                  const AcGePoint3d&, const AcGeMatrix3d&,
                                                  AcGePoint3dArray& snapPoints,
                                                  AcDbIntArray&) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    // The snap mode and the pick point are ignored: the same two points are offered for any mode.
    snapPoints.append(m_bezugsPunkt);
    snapPoints.append(m_SymbolBasePoint);
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CHoehenKote::intersectWith(const AcDbEntity*, AcDb::Intersect,
                                                 AcGePoint3dArray&, int, int) const {
  // Success with nothing appended: callers find no crossing with a mark and must not take eOk to
  // mean that a point was added.
  return Acad::eOk;
}

// ---- transformation and explode ----

Acad::ErrorStatus TRV_CHoehenKote::transformBy(const AcGeMatrix3d& xform) {
  return trvGuarded(this, kTrvWriteOpen, Acad::eNotApplicable, [&] {
    // The vector runs from text to symbol, and its length is taken before anything is transformed.
    // For a text 10 units away and a scale of 2, the vector grows to 20, is cut back to 10 in its
    // new direction, and the text is set 10 units from the moved symbol.
    AcGeVector3d t = m_SymbolBasePoint - m_TextBasePoint;
    const double l = t.length();
    m_bezugsPunkt.transformBy(xform);
    m_SymbolBasePoint.transformBy(xform);
    // The text turns with the symbol and keeps its distance under any scaling; with no
    // distance there is nothing to turn.
    t.transformBy(xform);
    if (!t.isZeroLength()) t = t.normal() * l;
    m_TextBasePoint = m_SymbolBasePoint - t;
    m_KneeAtRef.transformBy(xform);
    m_KneeAtSymbol.transformBy(xform);
    // A mark not yet in a drawing has only its own points to move; the chain is left alone.
    if (isNewObject()) return Acad::eOk;
    TRV_CAutoAcPtr<TRV_CHoehenKotenKette> chain = getKotenKette();
    if (chain.get() == nullptr) return Acad::eOk;
    // When only some marks of a chain are transformed, the chain stays put, unless the mark is
    // flagged for renormalizing. Within that, the controlling mark alone changes the chain, so the
    // transformation is not applied again for each of its marks.
    if (chain->allKotenSelected() || m_Renormalize) {
      if (chain->isControllingKote(*this)) {
        TRV_DAVTransactionManager scope(database());
        if (chain->upgradeOpen() == Acad::eOk) {
          if (m_Renormalize) {
            // The copied chain's zero line runs through this mark at the height it showed.
            chain->referenzPunkt(m_ModelToWorld * m_bezugsPunkt);
            chain->basisHoehe(m_LastHoehe);
          } else {
            chain->transformBy2(xform);
          }
        }
      }
      // The flag is used up here by a mark that does not control the chain as well, so the next
      // transformation takes the ordinary route.
      m_Renormalize = false;
    }
    return Acad::eOk;
  });
}

Acad::ErrorStatus TRV_CHoehenKote::explode(AcDbVoidPtrArray& entities) const {
  return trvGuarded(this, kTrvReadOpen, Acad::eNotApplicable, [&] {
    try {
      TRV_DAVTransactionManager scope(database());
      // The element functions update the knees and the text position of the mark itself.
      const TRV_CHoehenKote* mark = this;
      // Declared outside the inner try so that the reopened mark lives until the drawing calls
      // below are done with it.
      TRV_CAutoAcPtr<TRV_CHoehenKote> reopened;
      // A mark without an object id is not in a drawing and cannot be reopened, so it draws from
      // itself.
      if (!objectId().isNull()) {
        try {
          reopened = TRV_CAutoAcPtr<TRV_CHoehenKote>(objectId(), AcDb::kForWrite);
          if (reopened.get() != nullptr) mark = reopened.get();
        } catch (Acad::ErrorStatus) {
          // Held open by the caller: the mark as it is serves.
        }
      }
      mark->setDisplayParameters();
      // The array is not passed here, so this call adds nothing to the result; the pieces come
      // from the calls after it, which append in the order line, extension line, symbol, text.
      mark->drawMark(nullptr, true);
      if (mark->m_ZeichneStrich) mark->drawSymbolLine(nullptr, true, &entities);
      mark->drawExtensionLine(nullptr, true, &entities);
      mark->drawSymbol(nullptr, true, &entities);
      mark->drawText(nullptr, true, &entities);
    } catch (...) {
      // Failed: the host does not replace the mark; what was appended is the host's to free.
      return Acad::eNotApplicable;
    }
    return Acad::eOk;
  });
}

// ---- listing ----

void TRV_CHoehenKote::list() const {
  trvGuarded(this, kTrvReadOpen, [&] {
    AcDbEntity::list();
    CString kindText;
    switch (m_Kind) {
      case kRoh: kindText = trvDetString(kStrRaw); break;
      case kFertig: kindText = trvDetString(kStrFinished); break;
      case kHalbhalb: kindText = trvDetString(kStrHalf); break;
      case kDraufsicht: kindText = trvDetString(kStrTopView); break;
      case kBenutzerdefiniert: kindText = trvDetString(kStrUserBlock) + ": " + m_UserDefinedBlock; break;
      // An out-of-range kind can still be listed; audit is what turns it into raw. The direction
      // below is treated the same way.
      default: kindText = trvDetString(kStrUndefined); break;
    }
    const CString directionText = m_Direction == kUnten  ? trvDetString(kStrBelow)
                                  : m_Direction == kOben ? trvDetString(kStrAbove)
                                                         : trvDetString(kStrUndefined);
    CString text = trvDetString(kStrKindOfMark) + ": " + kindText + "\n";
    text += trvDetString(kStrOrientation) + ": " + directionText + "\n";
    // Points are listed as stored, without the m_ModelToWorld step that transformBy uses when it
    // hands a point to the chain.
    text += pointLine(trvDetString(kStrReferencePoint), m_bezugsPunkt);
    text += pointLine(trvDetString(kStrSymbolInsertion), m_SymbolBasePoint);
    text += pointLine(trvDetString(m_TextPosUserDefined ? kStrUserTextPosition : kStrDefaultTextPosition),
                      m_TextBasePoint);
    if (!m_PrefixText.IsEmpty()) text += trvDetString(kStrPrefix) + ": " + m_PrefixText + "\n";
    if (!m_SuffixText.IsEmpty()) text += trvDetString(kStrSuffix) + ": " + m_SuffixText + "\n";
    text += trvDetString(m_HoeheAbsolut ? kStrNotAssociative : kStrAssociative) + "\n";
    text += trvDetString(kStrDimStyle) + " " + getDimStyleName() + "\n";
    // Prefix, suffix and block name are free text, so the whole listing is passed as an argument;
    // used as the format itself, a percent sign in it would be read as a conversion.
    acutPrintf("%s", static_cast<const char*>(text));
  });
}

// ---- erase ----

Acad::ErrorStatus TRV_CHoehenKote::subErase(Adesk::Boolean erasing) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eNotApplicable, [&] {
    // The base class decides first. If it refuses, the chain's list is untouched and still agrees
    // with the mark's state.
    const Acad::ErrorStatus es = AcDbEntity::subErase(erasing);
    if (es != Acad::eOk) return es;
    // A mark without a chain that opens is still erased and unerased; only the list waits.
    if (!m_KotenKettenId.isValid()) return Acad::eOk;
    TRV_DAVTransactionManager scope(database());
    AcDbObject* object = nullptr;
    if (erasing) {
      // Erased chains are accepted here, so the mark is taken off the list even if its chain was
      // erased before it.
      if (scope.getObject(object, m_KotenKettenId, AcDb::kForWrite, true, 0) != Acad::eOk) return Acad::eOk;
      if (auto* chain = TRV_CHoehenKotenKette::cast(object)) chain->remove(*this);
      return Acad::eOk;
    }
    // The first attempt excludes erased chains, so eWasErased tells that the chain has to be
    // brought back. It is then opened with erased objects allowed and unerased before the mark is
    // added to it again.
    Acad::ErrorStatus open = scope.getObject(object, m_KotenKettenId, AcDb::kForWrite, false, 0);
    if (open == Acad::eWasErased) {
      open = scope.getObject(object, m_KotenKettenId, AcDb::kForWrite, true, 0);
      if (open == Acad::eOk) object->erase(Adesk::kFalse);
    }
    if (open != Acad::eOk) return Acad::eOk;
    // The cast gives null for an object of another kind, and then no list is changed.
    if (auto* chain = TRV_CHoehenKotenKette::cast(object)) chain->add(*this);
    return Acad::eOk;
  });
}

// ---- audit and repair ----

Acad::ErrorStatus TRV_CHoehenKote::audit(AcDbAuditInfo* info) {
  return trvGuarded(this, kTrvNoOpenCheck, Acad::eUnrecoverableErrors, [&] {
    const bool fixing = info->fixErrors() != Adesk::kFalse;
    // A chain link of the wrong kind is named, and dropped when fixing, before the chain is
    // looked at: left in place it is the same fault as a chain that does not open.
    const int linkErrors = trvAuditElevationLinks(*this, info);
    // Every error counted is named: the item, what is wrong, and what the fix does.
    const auto named = [&](const char* item, const char* wrong, const char* repair) {
      info->printError(this, item, wrong, fixing ? repair : "left");
    };
    int errors = 0;
    bool chainMissing = false;
    bool notListed = false;
    // When only reporting, a wrong link is still in place and has been counted already; checking
    // it again would name one fault twice. When fixing, the dropped link shows up below as a
    // missing chain and so gets its replacement.
    if (linkErrors == 0 || fixing) {
      TRV_CClosing<TRV_CHoehenKotenKette> chain;
      if (!m_KotenKettenId.isValid() ||
          acdbOpenObject(chain.out(), m_KotenKettenId, AcDb::kForRead) != Acad::eOk) {
        chainMissing = true;
        ++errors;
        // Agreement is needed both ways: the mark names the chain, and the chain lists the mark's
        // id. A link that opens is not enough.
        named("chain link", "names no chain that opens", "an emergency chain is made");
      } else if (!chain->getMarkIds().contains(AcDbSoftPointerId(objectId()))) {
        notListed = true;
        ++errors;
        named("chain link", "names a chain that does not list the mark", "the chain lists it");
      }
    }
    const bool styleMissing = !m_DimStyle.isValid();
    if (styleMissing) {
      ++errors;
      named("dimension style", "names no style", "the drawing's current style");
    }
    const bool badDirection = m_Direction != kUnten && m_Direction != kOben;
    if (badDirection) {
      ++errors;
      named("direction", "neither down (0) nor up (1)", "down");
    }
    const bool badKind = m_Kind < kRoh || m_Kind > kBenutzerdefiniert;
    if (badKind) {
      ++errors;
      named("symbol kind", "outside 0 to 4", "raw (0)");
    }
    // Looks for the block of the current m_Kind, so the answer can change once the kind is
    // repaired; that is why it is asked again after the fix. No drawing, or a block table that
    // does not open, counts as block missing.
    auto blockThere = [&] {
      AcDbDatabase* db = database() != nullptr ? database() : working();
      AcDbBlockTable* table = nullptr;
      if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
      const bool there = table->has(kindToBlockname());
      table->close();
      return there;
    };
    const bool blockMissing = !blockThere();
    if (blockMissing) {
      ++errors;
      named("symbol block", "is not in the drawing", "made by the companion where it is installed");
    }

    info->errorsFound(errors);
    // With no errors counted here, the result rests on the link check alone: none there gives eOk,
    // otherwise fixed or left according to the mode.
    if (errors == 0) return linkErrors == 0 ? Acad::eOk : fixing ? Acad::eFixedAllErrors : Acad::eLeftErrorsUnfixed;
    if (!fixing) return Acad::eLeftErrorsUnfixed;
    // Needed before the first member is changed; the paths that only report have returned by now
    // and leave the mark unmodified.
    assertWriteEnabled();
    int fixed = 0;
    if (badDirection) {
      m_Direction = kUnten;
      ++fixed;
    }
    // The kind has to be put right before the block repair below, which looks up the block by
    // kind.
    if (badKind) {
      m_Kind = kRoh;
      ++fixed;
    }
    if (styleMissing) {
      AcDbDatabase* db = database() != nullptr ? database() : working();
      m_DimStyle = db->dimstyle();
      ++fixed;
    }
    if (chainMissing) {
      createEmergencyChainObject();
      ++fixed;
    }
    if (notListed || chainMissing) {
      getKotenKetteForWrite()->add(*this);
      ++fixed;
    }
    if (blockMissing) {
      // A user's own block cannot be made anew, so the mark falls back to raw, and the second look
      // is for the raw symbol's block.
      if (m_Kind == kBenutzerdefiniert) m_Kind = kRoh;
      // Without a companion the block stays missing and is not counted as fixed. With one, it
      // counts only if the block is really found afterwards.
      if (TRV_CInfoDialogBase* companion = TRV_CInfoDialogBase::instance()) {
        companion->onMarkAudit();
        if (blockThere()) ++fixed;
      }
    }
    if (fixed > 0) {
      moveObjectToLayerForDamagedObjects();
      acutPrintf("%s\n", static_cast<const char*>(trvDetString(kStrDamagedMark)));
    }
    info->errorsFixed(fixed);
    return Acad::eFixedAllErrors;
  });
}

void TRV_CHoehenKote::createEmergencyChainObject() {
  AcDbDatabase* db = working();
  AcGeVector3d zeroDirection = db != nullptr ? db->ucsxdir() : AcGeVector3d::kXAxis;
  // With tilemode off a layout is current, and the zero direction comes from the paper space UCS
  // instead of the model space one. Without a working drawing it stays the world X axis.
  if (db != nullptr && !db->tilemode()) zeroDirection = db->pucsxdir();
  auto* chain = new TRV_CHoehenKotenKette(zeroDirection, AcGePoint3d::kOrigin, kHalfPi, 0.0);
  AcDbObjectId chainId;
  // The helper keeps a chain it could not place only when the block does not open.
  int added = 0;
  // The block is opened only to learn whether it can be, and closed again before the helper gets
  // its id. If it does not open, the chain was never handed over and is deleted here.
  if (TRV_CClosing<AcDbBlockTableRecord> block;
      acdbOpenObject(block.out(), blockId(), AcDb::kForRead) == Acad::eOk) {
    block.close();
    added = trv_AddToDatabaseDbx(chain, chainId, blockId());
  } else {
    delete chain;
  }
  assertThat(added != 0, "trv_AddToDatabaseDbx(neueKette, chainId, blockId()) == Adesk::kTrue", __LINE__);
  // A failed add leaves a null link rather than an id that names no chain.
  m_KotenKettenId = added != 0 ? chainId : AcDbObjectId::kNull;
  getKotenKetteForWrite()->add(*this);
  moveObjectToLayerForDamagedObjects();
  AfxMessageBox(trvDetString(kStrDamagedMark), MB_OK, 0);
}

void TRV_CHoehenKote::moveObjectToLayerForDamagedObjects() {
  // The layer belongs to the mark's own drawing, not to whichever is current.
  AcDbDatabase* db = database() != nullptr ? database() : working();
  if (db == nullptr) return;
  AcDbLayerTable* table = nullptr;
  // Opened for write from the start, since the layer may have to be added.
  Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForWrite);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
  if (es != Acad::eOk) return;
  AcDbObjectId layer;
  if (table->getAt(kDamagedLayer, layer) != Acad::eOk) {
    auto* record = new AcDbLayerTableRecord();
    record->setName(kDamagedLayer);
    // On success the table owns the record, which may then only be closed; on failure it still
    // belongs to this method and is deleted. The add also fills in the layer id used below.
    es = table->add(layer, record);
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    if (es == Acad::eOk) record->close();
    else delete record;
  }
  table->close();
  // The id is still null if the layer could not be added; the mark then keeps the layer it has.
  if (layer.isNull()) return;
  es = setLayer(layer);
  assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
}
