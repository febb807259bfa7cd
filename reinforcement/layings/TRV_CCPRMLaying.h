#pragma once
// A running-metre laying: an open polyline inside a running-metre frame along a
// run over which reinforcement is distributed. Its length, corrected by the
// secondary scale and multiplied by the multiplier area it starts in, is what
// its frame sums. It draws its polyline, a strip of the laying width on its
// right and, on its left, a group line with an arrowhead at each end carrying
// the frame's detail and its length ("Detail 3, 4.10 lfdm"). A zero-length
// laying stands for its stored fixed length.
#include <set>

#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CCPRMEntity.h"
#include "TRV_CDocData.h"
#include "TRV_CStyleLine.h"
#include "TRV_CStyleText.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class AcGiTextStyle;
class TRV_CCPRMFrame;
class TRV_CCPRMLaying;

// The companion application's interface of the laying, laid out as the frame's.
class TRV_REIN_API TRV_CCPRMLaying2ARX : public TRV_CGripDataRx<TRV_CCPRMLaying> {};
// The companion application's context menu of the laying; nothing here uses it.
class TRV_CCPRMLayingContextMenu;

class TRV_REIN_API TRV_CCPRMLaying : public TRV_CCPRMEntity<TRV_CCPRMLaying> {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CCPRMLaying);

  static constexpr long kCurrentVersion = 807;
  // Records up to this version carry no fixed length.
  static constexpr long kLastWithoutLengthOnly = 701;
  static constexpr const char* kSource = "\\src\\b\\DBX\\cprmlayingdbx";
  static constexpr CLSID kClassId = {0xA678D5A4, 0x11B0, 0x440F, {0x9B, 0xA9, 0x1A, 0x02, 0x64, 0xE3, 0xC8, 0x5C}};

  // No frame, not temporary (the host's creation).
  TRV_CCPRMLaying();
  TRV_CCPRMLaying(const AcDbObjectId& frameId, int onlyTemporary);
  ~TRV_CCPRMLaying() override;
  TRV_CCPRMLaying(const TRV_CCPRMLaying&) = delete;
  TRV_CCPRMLaying& operator=(const TRV_CCPRMLaying&) = delete;

  // The running length: the polyline's length over the secondary-scale
  // correction at its start, times the multiplier of the area it starts in
  // (withMultiplier); the fixed length when that is 0 (withLengthOnly).
  double getLength(const AcGiCommonDraw* draw, int withMultiplier, int withLengthOnly) const;
  // The frame opened for read (erased included); null without one.
  const TRV_CCPRMFrame* getFrameObj() const;
  // The direction at the start, about the normal from the arbitrary X axis, in
  // [0, 2 pi).
  double getAngle() const;
  // The frame's detail and, when shown or the laying has no geometry, ", 4.10
  // lfdm".
  CString getText2Display(const AcGiCommonDraw* draw) const;
  // The group line's ends, moved to the left by the group-line distance; 0 for
  // a laying whose ends coincide (the points stay its ends).
  int getGrouplinePts(const AcGiCommonDraw* draw, AcGePoint3d pts[2]) const;
  // The strip: start, start and end moved right by the laying width, end.
  int getAdditionalLayingPts(const AcGiCommonDraw* draw, AcGePoint3d q[4]) const;
  // The text's position between p1 and p2 (centred, lifted, offset) and its
  // direction, turned to read from left to right.
  AcGePoint3d getPtText(AcGeVector3d& direction, AcGiTextStyle& style, const CString& text, const AcGiCommonDraw* draw,
                        AcGePoint3d p1, AcGePoint3d p2) const;
  void getTextStyle(AcGiTextStyle& style, const AcGiCommonDraw* draw) const;

  // ---- members ----
  const AcDbObjectId& getFrameId() const { return m_FrameId; }
  int getDisplayLength() const { return m_DisplayLength; }
  void setDisplayLength(int display) { m_DisplayLength = display; }
  double getDist2Groupline() const { return m_Dist2Groupline; }
  void setDist2Groupline(double distance) { m_Dist2Groupline = distance; }
  double getLayingWidth() const { return m_LayingWidth; }
  void setLayingWidth(double width) { m_LayingWidth = width; }
  double getLengthOnly() const { return m_LengthOnly; }
  void setLengthOnly(double length);
  double getAngle4Block() const { return m_Angle4Block; }
  const AcGeVector3d& getVecToBlock() const { return m_vecToBlock; }
  const TRV_CStyleText& getStyleText() const { return m_StyleText; }
  void setStyleText(const TRV_CStyleText& style) { m_StyleText = style; }
  TRV_CStyleLine getStyleGroupline() const { return m_StyleGroupline; }
  void setStyleGroupline(const TRV_CStyleLine& style) { m_StyleGroupline = style; }
  int getOnlyTemporary() const { return m_OnlyTemporary; }
  void setOnlyTemporary(int onlyTemporary) { m_OnlyTemporary = onlyTemporary; }

  // ---- frames whose redraw the companion collects, per drawing ----
  static void addCollected4Redraw(TRV_CCPRMFrame* frame);
  static const std::set<TRV_CCPRMFrame*>& getCollected4Redraw();
  static void clearCollected4Redraw();
  static TRV_CDocObjects<std::set<TRV_CCPRMFrame*>> ms_Collected4Redraw;

  // ---- the companion's ----
  static TRV_CCPRMLaying2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CCPRMLaying2ARX* protExt) { ms_pProtExt = protExt; }
  static TRV_CCPRMLayingContextMenu* ms_pCPRMLayingContextMenu;

  // ---- drawing ----
  void commonDraw(AcGiCommonDraw* draw);

  // ---- consistency ----
  // The laying's invariants for the companion application: its flags, sizes,
  // group-line style and text placement, and that a laying of a frame is one
  // of the frame's layings unless it is temporary. Each failed one raises the
  // assertion box. Runs while checks are on, never during undo or redo.
  void check() const;

  // ---- the record (TRV_CCPRMLaying_record.cpp) ----
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  struct Record;
  void drawGroupline(AcGiCommonDraw* draw);
  // Draws the text along pts and answers the text size of its style.
  double drawText(AcGiCommonDraw* draw, const AcGePoint3d pts[2]);
  void drawArrows(AcGiCommonDraw* draw, double size, const AcGePoint3d pts[2]) const;
  void drawOneArrow(AcGiCommonDraw* draw, int end, const AcGePoint3d pts[2], const AcGeVector3d& stem,
                    AcGeVector3d barb1, AcGeVector3d barb2, double angle) const;
  // The side vector of the chord: turned right, `distance` long after the
  // secondary scale.
  AcGeVector3d sideOfChord(const AcGiCommonDraw* draw, double distance) const;

  AcDbObjectId m_FrameId;
  TRV_CStyleText m_StyleText;
  int m_DisplayLength = 1;
  double m_Dist2Groupline = 0.0;
  double m_LayingWidth = 0.0;
  TRV_CStyleLine m_StyleGroupline;
  AcGeVector3d m_vecToBlock;
  double m_Angle4Block = 0.0;
  double m_LengthOnly = 0.0;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  // Not filed: the text-block correction of the last drawing, and the edit
  // state.
  double m_ViewportTBCorrection = 1.0;
  int m_OnlyTemporary = 0;

  static TRV_CCPRMLaying2ARX* ms_pProtExt;
};

extern template class TRV_CCPRMEntity<TRV_CCPRMLaying>;
