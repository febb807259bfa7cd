#pragma once
// The running-metre frame: a closed polyline round a detail of the drawing,
// named by its detail text. It collects the running-metre layings of the detail
// and shows above its top-left corner the detail with the running length of its
// layings ("Detail 3, 2*2.50+4.10 lfdm"). Pointer layings inside a frame count
// their bars from these lengths, mesh fields their items. The frames of each
// drawing that lie outside blocks are kept in a set: they enter it when they
// are read and leave it when they are destroyed; a frame opened for write or
// closed after it drops the set's index by position.
#include <cfloat>
#include <list>
#include <set>

#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CCPRMEntity.h"
#include "TRV_CCPRMFrameSet.h"
#include "TRV_CDocData.h"
#include "TRV_CStyleText.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class AcGiTextStyle;
class TRV_CCPRMFrame;
class TRV_CCPRMLaying;

// A frame's layings in the order of their handles. The ids themselves compare in the order the
// reader of the drawing met them, which a DXF file gives otherwise than a .cdw one; the list is
// written and counted in this order, so that it stays the same whichever file the drawing came
// from. Ids of one handle (from two drawings) keep their own order.
struct TRV_CByHandle {
  bool operator()(const AcDbObjectId& a, const AcDbObjectId& b) const {
    const AcDbHandle first = a.handle(), second = b.handle();
    return first < second || (!(second < first) && a < b);
  }
};
using TRV_CCPRMLayingIds = std::set<AcDbObjectId, TRV_CByHandle>;

// The companion application's interface of the frame: the entity operations of
// TRV_CRightClickRx, then the grip-data forms of the grip operations.
class TRV_REIN_API TRV_CCPRMFrame2ARX : public TRV_CGripDataRx<TRV_CCPRMFrame> {};
// The companion application's context menu of the frame; nothing here uses it.
class TRV_CCPRMFrameContextMenu;

class TRV_REIN_API TRV_CCPRMFrame : public TRV_CCPRMEntity<TRV_CCPRMFrame> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CCPRMFrame);

  static constexpr long kCurrentVersion = 807;
  static constexpr const char* kSource = "\\src\\b\\DBX\\cprmframedbx";
  static constexpr CLSID kClassId = {0xB342CF39, 0xC32C, 0x4423, {0x97, 0xF8, 0xAB, 0x91, 0xCA, 0x5E, 0x8A, 0x4A}};

  // An empty outline without detail (the host's creation).
  TRV_CCPRMFrame();
  // A closed copy of the outline named by the detail.
  TRV_CCPRMFrame(const AcDbPolyline& outline, const CString& detail);
  ~TRV_CCPRMFrame() override;
  TRV_CCPRMFrame(const TRV_CCPRMFrame&) = delete;
  TRV_CCPRMFrame& operator=(const TRV_CCPRMFrame&) = delete;

  // ---- lengths of the layings (running metres) ----
  // The sum of the layings' lengths with multiplier area and fixed length; a
  // laying that does not open counts 0.
  double getLengthOfAllLayings(const AcGiCommonDraw* draw) const;
  // Appends each laying's length in set order (0 for one that does not open).
  void getLengthOfEveryLaying(std::list<double>& lengths, const AcGiCommonDraw* draw) const;
  // The lengths grouped by their text, in text order: "2*2.50+4.10".
  CString getStrLengthsDemerged(const AcGiCommonDraw* draw) const;
  // The frame text: detail, lengths and unit word; the detail alone in a plot
  // when the drawing does not show frames.
  CString getText2Draw(AcGiCommonDraw* draw) const;
  // The frame text's position (top-left corner of the outline plus the offset)
  // and direction.
  void getPtText2Draw(AcGiCommonDraw* draw, AcGePoint3d& position, AcGeVector3d& direction) const;
  // The i-th laying in set order (erased included); null past the end or for
  // another class.
  const TRV_CCPRMLaying* getLayingNr(unsigned i) const;

  // ---- members ----
  const TRV_CCPRMLayingIds& getAddedCPRMLayings() const { return m_AddedCPRMLayings; }
  void addCPRMLaying(const AcDbObjectId& id);
  void removeCPRMLaying(const AcDbObjectId& id);
  const CString& getStrDetail() const { return m_strDetail; }
  const TRV_CStyleText& getStyleText() const { return m_StyleText; }
  void setStyleText(const TRV_CStyleText& style) { m_StyleText = style; }
  const AcGeVector3d& getVecToBlock() const { return m_vecToBlock; }
  double getAngle4Block() const { return m_Angle4Block; }

  // ---- the frame sets ----
  // The working drawing's frames.
  static const std::set<TRV_CCPRMFrame*>& getAllCPRMFrames();
  // Enters the frame into its drawing's set unless it lies in a block.
  static void addToFrameList(TRV_CCPRMFrame* frame);
  static void deleteFromFrameList(TRV_CCPRMFrame* frame);
  // The first frame (address order) of the frame's drawing with the same detail
  // (case counts), erased frames left out; null when none.
  static TRV_CCPRMFrame* existFrameWithSameDetail(const TRV_CCPRMFrame* frame);
  static TRV_CCPRMFrameSets ms_AllCPRMFramesMDI;

  // ---- the companion's ----
  static TRV_CCPRMFrame2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CCPRMFrame2ARX* protExt) { ms_pProtExt = protExt; }
  static TRV_CCPRMFrameContextMenu* ms_pCPRMFrameContextMenu;

  // ---- drawing: the outline (never plotted) and, in the working drawing, the
  // text ----
  void commonDraw(AcGiCommonDraw* draw);
  // The text style of a record, its size scaled for the draw; and the record's
  // colour and lineweight on the draw's traits (nothing without a draw). The
  // layings' text shares them.
  static void fillTextStyle(AcGiTextStyle& style, const AcGiCommonDraw* draw, const TRV_CStyleText& text);
  static void setTextTraits(AcGiCommonDraw* draw, const TRV_CStyleText& text);

  // ---- consistency ----
  // The frame's invariants for the companion application: its detail and text
  // placement, its layings (each must open, live and in the frame's drawing)
  // and its drawing's frame set. Each failed one raises the assertion box.
  // Runs for a frame of the working drawing while checks are on, never during
  // undo or redo.
  void check() const;

  // ---- opening: a frame that may change leaves the index by position ----
  Acad::ErrorStatus subOpen(AcDb::OpenMode mode) override;
  Acad::ErrorStatus subClose() override;

  // ---- the record (TRV_CCPRMFrame_record.cpp) ----
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  struct Record;
  // The laying's length opened in the frame's drawing; 0 when it does not open.
  double layingLength(const AcDbObjectId& id, const AcGiCommonDraw* draw) const;
  // The text style of the frame text, its size scaled for the draw.
  void getTextStyle(AcGiTextStyle& style, const AcGiCommonDraw* draw) const;
  // The parts of check: the frame's layings, and its drawing's frame set.
  void checkLayings() const;
  void checkFrameSet() const;

  CString m_strDetail;
  TRV_CCPRMLayingIds m_AddedCPRMLayings;
  TRV_CStyleText m_StyleText;
  // Unset until the first drawing places the text a quarter text size above the
  // corner.
  AcGeVector3d m_vecToBlock{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  double m_Angle4Block = 0.0;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};

  static TRV_CCPRMFrame2ARX* ms_pProtExt;
};

extern template class TRV_CCPRMEntity<TRV_CCPRMFrame>;
