#pragma once
// The named drawing style of bar reinforcement: for every kind of line and text that the bar
// views, laying views and their additions draw, its appearance, and the words, signs, sizes
// and switches with which bar marks are labelled. Styles are entries of the dictionary
// "TRV_RCSTYLE" of the named-objects dictionary (trv_rcstyles.h finds them); views keep
// their style's id.
#include <cstdint>
#include <vector>

#include "AcDbObject.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CCustomArrangement.h"
#include "TRV_CNBEnums.h"
#include "TRV_CRcEnums.h"
#include "TRV_CStyleLine.h"
#include "TRV_CStyleText.h"
#include "trv_rein_api.h"

class AcDbEntity;
class AcGiCommonDraw;
class AcGiTextStyle;

class TRV_REIN_API TRV_CRcStyle : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcStyle);

  // Handed to the companion application, which fills in the defaults of the type.
  enum StyleType : std::int32_t { kStandardStyle = 0 };

  // The built-in defaults; then, with the companion application, its defaults for `type`.
  explicit TRV_CRcStyle(StyleType type = kStandardStyle);
  ~TRV_CRcStyle() override;

  // ---- fields (no open-state check except setRcLine) ----
  // The companion application's layer for the style when it is loaded, else the stored one.
  const CString& getLayer() const;
  void setLayer(const CString& layer) { m_Layer = layer; }
  const TRV_CNBEnums::Units& getUnit() const { return m_Unit; }
  void setUnit(const TRV_CNBEnums::Units& unit) { m_Unit = unit; }
  const TRV_CRcEnums::DrawStyle& getDrawStyle() const { return m_DrawStyle; }
  void setDrawStyle(const TRV_CRcEnums::DrawStyle& style) { m_DrawStyle = style; }
  const TRV_CMSEnums::Intersec& getIntersec() const { return m_Intersec; }
  void setIntersec(const TRV_CMSEnums::Intersec& mode) { m_Intersec = mode; }
  const CString& getBMCopyText() const { return m_BMCopyText; }
  void setBMCopyText(const CString& text) { m_BMCopyText = text; }
  const CString& getDistText() const { return m_DistText; }
  void setDistText(const CString& text) { m_DistText = text; }
  int getPosAngleNull() const { return m_PosAngleNull; }
  void setPosAngleNull(int on) { m_PosAngleNull = on; }

  // Indexes 0..28 are not checked.
  const TRV_CStyleLine& getRcLine(int i) const { return m_RcLine[i]; }
  // Asserts write access.
  void setRcLine(int i, const TRV_CStyleLine& line);
  const TRV_CStyleText& getRcText(int i) const { return m_RcText[i]; }

  TRV_CMSEnums::FrameForm getFrameForm() const { return m_FrameForm; }
  void setFrameForm(TRV_CMSEnums::FrameForm form) { m_FrameForm = form; }
  int getAdjSize() const { return m_AdjSize; }
  void setAdjSize(int on) { m_AdjSize = on; }
  int getMultiAtNum() const { return m_MultiAtNum; }
  void setMultiAtNum(int on) { m_MultiAtNum = on; }
  int getIsActual() const { return m_IsActual; }
  void setIsActual(int on) { m_IsActual = on; }
  int getAlways() const { return m_Always; }
  void setAlways(int on) { m_Always = on; }
  int getSumDemerge() const { return m_SumDemerge; }
  void setSumDemerge(int on) { m_SumDemerge = on; }
  double getMinRadius() const { return m_MinRadius; }
  void setMinRadius(double radius) { m_MinRadius = radius; }
  double getFromScale() const { return m_FromScale; }
  void setFromScale(double scale) { m_FromScale = scale; }
  const CString& getVEText() const { return m_VEText; }
  void setVEText(const CString& text) { m_VEText = text; }
  const CString& getVElfdmText() const { return m_VElfdmText; }
  void setVElfdmText(const CString& text) { m_VElfdmText = text; }
  const CString& getVELapLText() const { return m_VELapLText; }
  void setVELapLText(const CString& text) { m_VELapLText = text; }
  const CString& getSpiralWinding() const { return m_SpiralWinding; }
  void setSpiralWinding(const CString& text) { m_SpiralWinding = text; }
  const CString& getSpiralPitch() const { return m_SpiralPitch; }
  void setSpiralPitch(const CString& text) { m_SpiralPitch = text; }
  const CString& getE3Lap() const { return m_E3Lap; }
  void setE3Lap(const CString& text) { m_E3Lap = text; }
  std::uint32_t getStVarPrecision() const { return m_StVarPrecision; }
  void setStVarPrecision(std::uint32_t precision) { m_StVarPrecision = precision; }
  const CString& getStVarPosText() const { return m_StVarPosText; }
  void setStVarPosText(const CString& text) { m_StVarPosText = text; }
  const CString& getStVariMText() const { return m_StVariMText; }
  void setStVariMText(const CString& text) { m_StVariMText = text; }
  const CString& getBendingDiamText() const { return m_BendingDiamText; }
  void setBendingDiamText(const CString& text) { m_BendingDiamText = text; }
  double getCappedSupernatant() const { return m_CappedSupernatant; }
  void setCappedSupernatant(double value) { m_CappedSupernatant = value; }
  double getCappedGap() const { return m_CappedGap; }
  void setCappedGap(double value) { m_CappedGap = value; }
  CString getTextAfterDiam() const { return m_TextAfterDiam; }
  void setTextAfterDiam(const CString& text) { m_TextAfterDiam = text; }
  CString getTextBevorLen() const { return m_TextBevorLen; }
  void setTextBevorLen(const CString& text) { m_TextBevorLen = text; }
  CString getTextAfterLen() const { return m_TextAfterLen; }
  void setTextAfterLen(const CString& text) { m_TextAfterLen = text; }
  // Single-byte text: the sign is byte 0xF8 (Windows-1252).
  CString getDiamSign() const { return m_DiamSign; }
  int getDisplayUnit() const { return m_DisplayUnit; }
  void setDisplayUnit(int on) { m_DisplayUnit = on; }

  // Arrangement indexes below the list length, vector indexes 0..4; neither is checked.
  int isCustomArranged(int i) const { return m_CustomArrangements[i].m_CustomArranged; }
  const AcGeVector3d& getCAVector(int i, int j) const {
    return m_CustomArrangements[i].m_Vectors[j];
  }
  int getNrOfCustomArrangements() const { return static_cast<int>(m_CustomArrangements.size()); }

  // Kept in the trailing block of the record.
  double getLayDistRound() const;
  void setLayDistRound(double rounding);
  int getBarNumberAsDiam() const;
  void setBarNumberAsDiam(int on);

  // The values of old S2 layings, read only from records older than version 400; the S2
  // conversion gives them to the S1 clone of the style.
  const TRV_CStyleLine& getLineOldS2() const { return m_LineOldS2; }
  double getRadiusOldS2() const { return m_RadiusOldS2; }
  bool hasOldS2Values() const { return m_bHasOldS2; }

  // ---- drawing (TRV_CRcStyle_draw.cpp) ----
  // Puts colour, linetype, linetype scale 1.0 and lineweight of line kind `kind` on the
  // traits of `draw` (neither may be null) and answers the kind's length in drawing units,
  // or the unset value unchanged.
  double set_RcLine(AcGiCommonDraw* draw, const AcDbEntity* entity,
                    TRV_CRcEnums::LineName kind) const;
  // set_RcLine for a caller that takes the length as a size or distance: an unset length
  // answers 0.0, so that nothing of that size is drawn.
  double set_RcLineSize(AcGiCommonDraw* draw, const AcDbEntity* entity, TRV_CRcEnums::LineName kind) const;
  // Puts colour and lineweight of text kind `kind` on the traits (when draw is given) and
  // answers the style's text-style object set up for the kind. The object belongs to the
  // style and is overwritten by its next call.
  const AcGiTextStyle& set_RcText(AcGiCommonDraw* draw, TRV_CRcEnums::TextName kind,
                                  double factor) const;

  // ---- records (TRV_CRcStyle_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  static constexpr Adesk::Int32 kCurrentVersion = 807;
  static constexpr Adesk::Int32 kMarker = static_cast<Adesk::Int32>(0x92F68FF4u);
  static constexpr int kTrailingBlockSize = 24;

 private:
  // The name of a text style for a record reader: the working database's current style,
  // else that of `db`, converted to the name the drawing contexts use.
  CString replacementTextStyle(AcDbDatabase* db, bool fileFiler) const;
  // Line kinds an older record of version v derives, and the unset length of kind 23.
  void completeOldLines(long v);
  struct Record;
  friend struct Record;

  CString m_Layer;
  TRV_CNBEnums::Units m_Unit = TRV_CNBEnums::kMeter;
  TRV_CRcEnums::DrawStyle m_DrawStyle = TRV_CRcEnums::kDsStandard;
  TRV_CMSEnums::Intersec m_Intersec = TRV_CMSEnums::kIntersec0;
  CString m_BMCopyText;
  CString m_DistText;
  int m_PosAngleNull = 0;
  TRV_CStyleLine m_RcLine[TRV_CRcEnums::kNrOfLines];
  TRV_CStyleText m_RcText[TRV_CRcEnums::kNrOfTexts];
  AcGiTextStyle* m_pTextStyle = nullptr;  // owned; set up anew by each set_RcText
  TRV_CMSEnums::FrameForm m_FrameForm = TRV_CMSEnums::kFrameForm3;
  int m_AdjSize = 0;
  int m_MultiAtNum = 0;
  int m_IsActual = 0;
  int m_Always = 0;
  int m_SumDemerge = 0;
  double m_MinRadius = 6.0;
  double m_FromScale = 25.0;
  CString m_VEText;
  CString m_VElfdmText;
  CString m_VELapLText;
  CString m_SpiralWinding;
  CString m_SpiralPitch;
  CString m_E3Lap;
  std::uint32_t m_StVarPrecision = 2;
  CString m_StVarPosText;
  CString m_StVariMText;
  CString m_BendingDiamText;
  double m_CappedSupernatant = 0.2;
  double m_CappedGap = 0.05;
  CString m_TextAfterDiam;
  CString m_TextBevorLen;
  CString m_TextAfterLen;
  CString m_DiamSign;
  int m_DisplayUnit = 1;
  std::vector<TRV_CCustomArrangement> m_CustomArrangements;
  // Bytes 0-7 lay-distance rounding (double), 8-11 bar number as diameter (32-bit), 12-23
  // the diameter sign of records older than version 800 (zero-terminated); little-endian.
  char m_TrailingBytes[kTrailingBlockSize];
  TRV_CBinBlock<kTrailingBlockSize> m_TrailingBlock{m_TrailingBytes};
  TRV_CStyleLine m_LineOldS2;
  double m_RadiusOldS2 = 6.0;
  bool m_bHasOldS2 = false;
};
