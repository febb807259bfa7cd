#pragma once
// The elevation mark: the height of one reference point of a section, elevation or plan,
// shown as a symbol block, an optional short symbol line under it, an extension line from the
// symbol to the reference point, and the height as text. Every mark belongs to one chain
// (TRV_CHoehenKotenKette), which holds the height system and computes the height. The mark
// keeps its geometry, display options, a dimension style (text style, height, colours,
// decimals, rounding) and the height last computed, shown where the chain cannot be reached.
//
// Files: TRV_CHoehenKote.cpp (data, accessors, related objects, companion operations),
// _record.cpp (DWG and DXF records), _height.cpp (height and its text), _draw.cpp (display
// and the symbol block), _text.cpp (text placement and drawing), _edit.cpp (grips, stretch,
// transformation, explode, list, erase, audit, repair).
#include <memory>
#include <set>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbSymbolTableRecord.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CDocData.h"
#include "trv_det_api.h"
#include "trv_objectopen.h"

class AcGiCommonDraw;
class TRV_CHoehenKotenKette;

class TRV_DET_API TRV_CHoehenKote : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CHoehenKote);

  // Orientation of symbol and text.
  enum Richtung : Adesk::Int32 { kUnten = 0, kOben = 1 };
  // Which symbol block is shown.
  enum KotenArt : Adesk::Int32 {
    kRoh = 0,
    kFertig = 1,
    kHalbhalb = 2,
    kDraufsicht = 3,
    kBenutzerdefiniert = 4,
  };
  // Style of the raised digits of formatForLMMark when no companion decides.
  enum SuppressSuperScript : int { kFromSetup = 0, kFullHeight = 1, kSmall = 2 };

  static constexpr Adesk::Int32 kCurrentVersion = 6;
  static constexpr Adesk::Int32 ms_kTestValue = -441903892;
  static constexpr const char* kSource = "\\src\\gm\\cpp\\DBX\\LMMARK";
  // The record's items, declared once (TRV_CHoehenKote_record.cpp).
  struct Record;
  static constexpr const char* kDamagedLayer = "TRV_DAMAGED_LM";
  // The attribute tag that marks the text position in a user-defined symbol block.
  static constexpr const char* kInsertPointTag = "TRV_LM_INSERT_POINT";

  explicit TRV_CHoehenKote(TRV_CHoehenKotenKette* chain = nullptr);
  ~TRV_CHoehenKote() override;
  TRV_CHoehenKote(const TRV_CHoehenKote&) = delete;
  // Copies every member, the memory-only ones included.
  TRV_CHoehenKote& operator=(const TRV_CHoehenKote& other);

  // ---- accessors ----
  AcGeVector3d normal() const;
  void normal(const AcGeVector3d& normal);
  AcGePoint3d refPoint() const;
  void refPoint(const AcGePoint3d& point);
  AcGePoint3d symbolBasePoint() const;
  void symbolBasePoint(const AcGePoint3d& point);
  AcGePoint3d textBasePoint() const;
  // Also makes the text position the user's.
  void textBasePoint(const AcGePoint3d& point);
  Richtung direction() const;
  void direction(Richtung direction);
  KotenArt kind() const;
  // Stores the kind and finds its symbol block.
  void kind(KotenArt kind);
  CString userDefinedBlock() const;
  void userDefinedBlock(const CString& name);
  CString prefixText() const;
  void prefixText(const CString& text);
  CString suffixText() const;
  void suffixText(const CString& text);
  bool showHeight() const;
  void showHeight(bool on);
  bool zeichneStrich() const;
  void zeichneStrich(bool on);
  bool showFirstExtensionSegment() const;
  void showFirstExtensionSegment(bool on);
  AcDbObjectId dimStyle() const;
  void dimStyle(AcDbObjectId style);
  CString getDimStyleName() const;
  bool hoeheAbsolut() const;
  // Fixes the shown height at `height` when fixed; releasing keeps the height shown so far.
  void hoeheAbsolut(bool fixed, double height);
  double viewportScale() const;
  void viewportScale(double scale);
  AcDbObjectId getKotenKettenId() const;
  void setKotenKette(const AcDbObjectId& chainId);
  AcGeMatrix3d getBlockTransform() const { return m_ModelToWorld; }
  // The next transformBy re-anchors the chain on this mark (after copying).
  void renormalize() { m_Renormalize = true; }
  void setIamInXref();
  // Moves the mark's three points by v.
  void move(const AcGeVector3d& v);
  void check() {}
  void normalizeChainReference() {}
  void initializeAttributesFrom(const TRV_CHoehenKote& other);
  // The heights kept with the mark: the one shown, and the one last computed.
  double storedHoehe() const { return m_Hoehe; }
  double lastHoehe() const { return m_LastHoehe; }
  double faktor() const { return m_Faktor; }
  double massstab() const { return m_Massstab; }
  AcGePoint3d kneeAtRef() const { return m_KneeAtRef; }
  AcGePoint3d kneeAtSymbol() const { return m_KneeAtSymbol; }
  bool kneeAtRefFixed() const { return m_KneeAtRefFixed; }
  bool kneeAtSymbolFixed() const { return m_KneeAtSymbolFixed; }
  bool textPosUserDefined() const { return m_TextPosUserDefined; }
  AcDbObjectId symbolBlockId() const { return m_BlockId; }

  // ---- related objects; null when nothing opens ----
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> getKotenKette() const;
  TRV_CAutoAcPtr<TRV_CHoehenKotenKette> getKotenKetteForWrite() const;
  TRV_CAutoAcPtr<AcDbDimStyleTableRecord> openDimStyle() const;

  // ---- for the companion application ----
  bool initializeAttributes(bool& changed, bool multi);
  int infoEditMultiEnabled(const AcDbObjectIdArray& ids) const;
  void quendrix() const;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;
  static std::vector<CString>& userDefinedBlocks();
  static bool addUserDefinedBlock(const CString& name);
  static void redrawReadObjects();

  // ---- height and text (TRV_CHoehenKote_height.cpp) ----
  // The height the mark shows; factor goes to the chain and may come back changed.
  double getHoehe(double& factor) const;
  static int dimdecAdd(AcDbObjectId dimStyle);
  // 1000 for millimetres, 100 for centimetres, else 1, by the style's unit code.
  static double unitDivisor(int dimaltd);
  static CString formatForLMMark(AcDbObjectId dimStyle, double value, const CString& prefix,
                                 const CString& suffix, bool plusSign,
                                 SuppressSuperScript mode);
  void adjustToChangedScale();

  // ---- host ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  using AcDbEntity::getOsnapPoints;
  Acad::ErrorStatus getOsnapPoints(AcDb::OsnapMode mode, int gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const override;
  using AcDbEntity::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& grips, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices,
                                     const AcGeVector3d& offset) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& points) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices,
                                        const AcGeVector3d& offset) override;
  using AcDbEntity::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                  AcGePoint3dArray& points, int thisGsMarker = 0,
                                  int otherGsMarker = 0) const override;
  void list() const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;

 private:
  friend class TRV_CHoehenKoteRecord;

  // ---- height (TRV_CHoehenKote_height.cpp) ----
  void refreshMassstab() const;
  // The text the mark shows; false without a dimension style (no text at all).
  bool textContents(CString& text) const;

  // ---- display (TRV_CHoehenKote_draw.cpp) ----
  void setDisplayParameters() const;
  AcGeMatrix3d setGeometryOfBlock() const;
  void kindInternal(const CString& name);
  CString kindToBlockname() const;
  void ensureBlockId() const;
  void commonDraw(AcGiCommonDraw* draw) const;
  void drawMark(AcGiCommonDraw* draw, bool exploding) const;
  void drawSymbolLine(AcGiCommonDraw* draw, bool exploding, AcDbVoidPtrArray* entities) const;
  void drawExtensionLine(AcGiCommonDraw* draw, bool exploding, AcDbVoidPtrArray* entities) const;
  void drawSymbol(AcGiCommonDraw* draw, bool exploding, AcDbVoidPtrArray* entities) const;
  void drawSymbolItemForProxy(AcGiCommonDraw* draw, const AcDbEntity& entity) const;
  // The frame in which the height grows at the reference point (the extension line's).
  AcGeMatrix3d heightFrame(const TRV_CHoehenKotenKette& chain) const;
  // The colour of the dimension lines: the style's, ByBlock the mark's own, without a style
  // the working drawing's DIMCLRD.
  Adesk::UInt16 lineColorIndex(const AcDbDimStyleTableRecord* style) const;
  // A line of the mark's properties, colour and lineweight for explode.
  AcDbLine* explodedLine(const AcGePoint3d& from, const AcGePoint3d& to,
                         const AcDbDimStyleTableRecord* style, bool continuous) const;

  // ---- text (TRV_CHoehenKote_text.cpp) ----
  AcGePoint3d getAndAdjustTextPos(double textHeight, bool upsideDown) const;
  void getAndAdjustTextPosUserDefined(double textHeight, double sign, AcGeVector3d& offset,
                                      AcDbMText::AttachmentPoint& attachment) const;
  void drawText(AcGiCommonDraw* draw, bool exploding, AcDbVoidPtrArray* entities) const;
  void drawPlainTexts(AcGiCommonDraw* draw, const AcDbMText& text, const AcGePoint3d& location,
                      const AcGeVector3d& direction, const AcGeVector3d& normal) const;

  // ---- repair (TRV_CHoehenKote_edit.cpp) ----
  void createEmergencyChainObject();
  void moveObjectToLayerForDamagedObjects();

  // The per-document holders of the class.
  static TRV_CDocData<std::set<AcDbObjectId>>& readObjects();
  static TRV_CDocData<std::vector<CString>>& userDefinedBlockLists();

  AcDbObjectId m_KotenKettenId;
  AcGeVector3d m_Normal{0, 0, 0};
  AcGePoint3d m_SymbolBasePoint;
  AcGePoint3d m_bezugsPunkt;
  mutable AcGePoint3d m_TextBasePoint;
  Adesk::Int32 m_TextPosUserDefined = 0;
  CString m_PrefixText;
  CString m_SuffixText;
  Adesk::Int32 m_ShowHeight = 1;
  Richtung m_Direction = kUnten;
  KotenArt m_Kind = kRoh;
  CString m_UserDefinedBlock;
  mutable double m_Massstab = 0.0;
  mutable double m_Faktor = 1.0;
  AcDbObjectId m_DimStyle;
  Adesk::Int32 m_ZeichneStrich = 1;
  Adesk::Int32 m_ShowFirstExtensionSegment = 1;
  mutable AcGePoint3d m_KneeAtRef;
  Adesk::Int32 m_KneeAtRefFixed = 0;
  mutable AcGePoint3d m_KneeAtSymbol;
  Adesk::Int32 m_KneeAtSymbolFixed = 0;
  Adesk::Int32 m_HoeheAbsolut = 0;
  mutable double m_Hoehe = 0.0;
  mutable double m_LastHoehe = 0.0;
  double m_ViewportScale = 1.0;
  mutable double m_TextHeight = 0.0;
  mutable AcDbMText::AttachmentPoint m_TextAttachment = AcDbMText::kBottomCenter;
  mutable AcGeMatrix3d m_SymbolTransform;
  mutable AcGeMatrix3d m_ModelToWorld;
  mutable AcDbObjectId m_BlockId;
  bool m_Renormalize = false;
  bool m_IamInXref = false;
  // The height text while drawing, reused by every drawing; never added to a database.
  mutable AcDbMText m_ScratchText;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
};
