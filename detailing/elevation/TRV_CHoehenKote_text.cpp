// The height text of an elevation mark: where it goes (above or below the symbol, where the
// user put it, or where a user-defined symbol block marks it), its direction so that it reads
// in the view, and how it is drawn: as MText on screen, as three plain texts in proxy graphics
// and for explode, and as an MText entity handed out by explode.
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbExtents.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGiCommonDraw.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiTextStyle.h"
#include "AcGiTextStyleRecord.h"
#include "TRV_CHoehenKote.h"
#include "trv_drawhelpers.h"
#include "trv_moduleglue.h"
#include "trv_textdirection.h"

namespace {

// Builds the height text as an MText and then hands it out, draws it on screen or draws it as
// plain texts. drawText takes the contents from textContents, sets them on the MText, measures it
// and passes the measured height to getAndAdjustTextPos. That call returns the location and leaves
// the attachment in m_TextAttachment, so it has to run before the attachment is set. For proxy
// graphics and explode regeneration, drawPlainTexts takes the finished string apart again, so it
// depends on the exact codes formatForLMMark writes.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, TRV_CHoehenKote::kSource, line);
}

// A drawing text style of the record's font at the size.
AcGiTextStyle drawingStyle(AcDbObjectId record, double size) {
  AcGiTextStyle style;
  CString name;
  AcDbTextStyleTableRecord* text = nullptr;
  if (acdbOpenObject(text, record, AcDb::kForRead) == Acad::eOk) {
    const char* recordName = nullptr;
    if (text->getName(recordName) == Acad::eOk && recordName != nullptr) name = recordName;
    text->close();
  }
  // A style the drawing lacks (none given) draws in the drawing's default style.
  const Acad::ErrorStatus es = fromAcDbTextStyle(style, name);
  // A missing style is accepted here. Another failure is reported, yet the style is still sized
  // and returned, so the text is drawn in either case.
  assertThat(es == Acad::eOk || es == Acad::eKeyNotFound, acadErrorStatusText(es), __LINE__);
  style.setTextSize(size);
  return style;
}

// Length -1 measures the whole string. Raw mode is off, so a code such as %%P counts as the one
// sign it shows.
double widthOf(const AcGiTextStyle& style, const CString& text) {
  return style.extents(text, Adesk::kFalse, -1, Adesk::kFalse).x;
}

}  // namespace

// The offset is in symbol coordinates and centres the text at 2.25 times m_TextHeight. With
// m_TextHeight 2.5 and a measured height of 3, the bottom edge lies at 5.625 - 1.5 = 4.125. Upside
// down, the text grows the other way, so its bottom edge goes to 7.125 and it covers the same
// strip.
AcGePoint3d TRV_CHoehenKote::getAndAdjustTextPos(double textHeight, bool upsideDown) const {
  AcDbMText::AttachmentPoint attachment = AcDbMText::kBottomCenter;
  const double sign = m_Direction == kOben ? -1.0 : 1.0;
  AcGeVector3d v(0, sign * m_TextHeight * 2.25, 0);
  if (m_Kind == kBenutzerdefiniert) getAndAdjustTextPosUserDefined(textHeight, sign, v, attachment);
  v += AcGeVector3d(0, upsideDown ? textHeight / 2 : -textHeight / 2, 0);
  AcGePoint3d p = m_SymbolBasePoint + m_SymbolTransform * v;
  // A position set by the user wins over the computed one and is not overwritten. Otherwise the
  // computed point is cached in m_TextBasePoint, although the method is const.
  if (m_TextPosUserDefined) {
    p = m_TextBasePoint;
    m_TextAttachment = AcDbMText::kBottomCenter;
  } else {
    m_TextBasePoint = p;
    m_TextAttachment = attachment;
  }
  return p;
}

void TRV_CHoehenKote::getAndAdjustTextPosUserDefined(double textHeight, double sign,
                                                     AcGeVector3d& offset,
                                                     AcDbMText::AttachmentPoint& attachment) const {
  attachment = AcDbMText::kBottomCenter;
  // Has to come before m_BlockId is read, both here and for the block reference below.
  ensureBlockId();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, m_BlockId, AcDb::kForRead) == Acad::eOk) {
    TRV_CClosing<AcDbBlockTableRecord> closing;
    closing.out() = block;
    AcDbBlockTableRecordIterator* walk = nullptr;
    const Acad::ErrorStatus es = block->newIterator(walk);
    // A failed iterator is reported and leaves walk null. The loop is then skipped and the block's
    // extents decide the offset.
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    std::unique_ptr<AcDbBlockTableRecordIterator> iterator(walk);
    for (; iterator != nullptr && !iterator->done(); iterator->step()) {
      AcDbEntity* entity = nullptr;
      if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      TRV_CClosing<AcDbEntity> closeEntity;
      closeEntity.out() = entity;
      const AcDbAttributeDefinition* marker = AcDbAttributeDefinition::cast(entity);
      if (marker == nullptr || std::string(marker->tagConst()) != kInsertPointTag) continue;
      // Half the text height is added because the caller takes half off again. With kOben the sign
      // is -1 and negates the marker's x as well as its y: a marker at (2, 1), m_TextHeight 2.5
      // and measured height 3 give (-5, -4). The caller makes the y -5.5, so the text's top edge
      // meets the marker's -2.5.
      offset = sign * m_TextHeight * marker->position().asVector() +
               AcGeVector3d(0, sign * textHeight / 2, 0);
      switch (marker->horizontalMode()) {
        case AcDb::kTextLeft:
        case AcDb::kTextRight:
          attachment = m_Direction == kUnten ? AcDbMText::kBottomLeft : AcDbMText::kBottomRight;
          break;
        default:
          attachment = AcDbMText::kBottomCenter;
          break;
      }
      return;
    }
  }
  // Without a marked position the text sits above the block's top.
  AcDbBlockReference reference(AcGePoint3d::kOrigin, m_BlockId);
  AcDbExtents extents;
  // The block's top is in block units, hence the factor m_TextHeight. A top at 3 with m_TextHeight
  // 2.5 and measured height 3 gives 7.5 + 3 = 10.5, which the caller lowers to 9, half a text
  // height above the symbol. If the extents fail, the caller's 2.25 offset stays.
  if (reference.getGeomExtents(extents) == Acad::eOk)
    offset = AcGeVector3d(0, sign * (extents.maxPoint().y * m_TextHeight + textHeight), 0);
}

// When exploding, entities must be valid and draw is not used; otherwise it is the other way
// round.
void TRV_CHoehenKote::drawText(AcGiCommonDraw* draw, bool exploding,
                               AcDbVoidPtrArray* entities) const {
  CString contents;
  // Fails when the dimension style does not open, and the mark then gets no text. With a chain
  // present, the call can also refresh the cached height and factor.
  if (!textContents(contents)) return;
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> style = openDimStyle();
  AcGeVector3d x = m_SymbolTransform * AcGeVector3d::kXAxis;
  const AcGeVector3d n = m_SymbolTransform * AcGeVector3d::kZAxis;
  bool mirrored = false;
  bool upsideDown = false;
  // An exploded text belongs to no view, so it keeps the symbol's own x direction.
  if (!exploding) {
    trv_arrangeTextDir(n, x, draw, mirrored, upsideDown);
    if (upsideDown) x = m_SymbolTransform * -AcGeVector3d::kXAxis;
  }
  std::unique_ptr<AcDbMText> made(exploding ? new AcDbMText() : nullptr);
  // The screen text is one object reused between draws, so what the drawing depends on is set anew
  // below.
  AcDbMText& text = exploding ? *made : m_ScratchText;
  const AcCmColor textColor = style->dimclrt();
  // Copies the mark's colour and layer, among others, and so must precede the text's own colour.
  text.setPropertiesFrom(this);
  text.setContents(contents);
  text.setTextStyle(style->dimtxsty());
  text.setColorIndex(textColor.isByBlock() ? colorIndex() : textColor.colorIndex());
  text.setTextHeight(m_TextHeight);
  text.setDirection(x);
  text.setLayer(layerId());
  // Contents, style and text height must be set by now, because the measured height decides the
  // position.
  const double width = text.actualWidth();
  const double height = text.actualHeight();
  const AcGePoint3d location = getAndAdjustTextPos(height, upsideDown);
  text.setAttachment(m_TextAttachment);
  text.setLocation(location);
  text.setNormal(n);
  text.setDirection(x);
  text.setLineWeight(lineWeight());
  if (exploding) {
    // Twice the measured width keeps the handed-out text from wrapping.
    const Acad::ErrorStatus es = text.setWidth(2 * width);
    assertThat(es == Acad::eOk, acadErrorStatusText(es), __LINE__);
    // Ownership passes to the caller's array.
    entities->append(made.release());
    return;
  }
  const AcGiRegenType regen = draw->regenType();
  if (regen == kAcGiForExplode || regen == kAcGiSaveWorldDrawForProxy) {
    drawPlainTexts(draw, text, location, x, n);
    return;
  }
  // The nested text draws in the traits it finds: its own colour, not the lines'.
  draw->subEntityTraits().setColor(text.colorIndex());
  trv_CommonDrawDraw(draw, &text);
}

void TRV_CHoehenKote::drawPlainTexts(AcGiCommonDraw* draw, const AcDbMText& text,
                                     const AcGePoint3d& location, const AcGeVector3d& direction,
                                     const AcGeVector3d& normal) const {
  draw->subEntityTraits().setColor(text.colorIndex());
  const double h = m_TextHeight;
  const AcGiTextStyle mainStyle = drawingStyle(text.textStyle(), h);
  const AcGiTextStyle smallStyle = drawingStyle(text.textStyle(), 0.7 * h);

  // The height digits without prefix and suffix, split into the main and the raised part.
  const CString all = text.contentsConst();
  // Relies on the contents being prefix, digits and suffix in that order. With the height hidden
  // nothing remains between them, and just prefix and suffix are drawn.
  const int kept = all.GetLength() - m_PrefixText.GetLength() - m_SuffixText.GetLength();
  const CString s = kept > 0 ? all.Mid(m_PrefixText.GetLength(), kept) : CString();
  CString mainPart = s;
  CString raised;
  if (s.Left(4) == "\\A1;") {
    const int p = s.Find("\\S");
    if (p < 0) {
      mainPart = s.Mid(4);
    } else {
      // "\A1;+2.50{\S5^;}" gives the main part "+2.50{" and the raised part "5"; the brace left at
      // the end is cut off below.
      mainPart = s.Mid(4, p - 4);
      const int c = s.Find('^', p);
      raised = c < 0 ? s.Mid(p + 2) : s.Mid(p + 2, c - p - 2);
    }
  }
  double lift = 0.66;
  // The small form opens with the seven characters "{\H.7x;", which go together with their brace.
  // The next test then finds no brace and the lift stays 0.66. In the full-height form the brace
  // is still there, and the lift becomes 1.0.
  if (const int small = mainPart.Find("{\\H.7x;"); small >= 0)
    mainPart = mainPart.Left(small) + mainPart.Mid(small + 7);
  if (mainPart.Right(1) == "{") {
    mainPart = mainPart.Left(mainPart.GetLength() - 1);
    lift = 1.0;
  }
  const CString first = m_PrefixText + mainPart;
  const double w1 = widthOf(mainStyle, first);
  const double w2 = widthOf(smallStyle, raised);
  const double w3 = widthOf(mainStyle, m_SuffixText);

  const AcGeVector3d x = direction.normal();
  // Widths 10, 2 and 4 start the text 8 before the location when centred, at the location for
  // bottom left and 16 before it for bottom right.
  AcGePoint3d start = location - x * (w1 + w2 + w3) / 2;
  if (text.attachment() == AcDbMText::kBottomLeft) start = location;
  else if (text.attachment() == AcDbMText::kBottomRight) start = location - x * (w1 + w2 + w3);
  // The text's up direction, along which the raised digits are shifted. At height 2.5 the shift is
  // 1.65 or 2.5.
  const AcGeVector3d u = normal.crossProduct(x).normal();
  trv_CommonDrawText(draw, start, normal, x, first, -1, 0, mainStyle);
  trv_CommonDrawText(draw, start + x * w1 + u * (h * lift), normal, x, raised, -1, 0, smallStyle);
  trv_CommonDrawText(draw, start + x * (w1 + w2), normal, x, m_SuffixText, -1, 0, mainStyle);
}
