#pragma once
// The positioning symbol: a closed outline (circle, obround, rectangle, triangle, diamond or
// regular polygon) around a label, at a position point, with up to two text lines beside it.
// Its appearance comes from a positioning style that it names by id and copies into itself,
// so that it draws even when the style cannot be opened. Area, line and single positioning
// derive from it; their grips and explode come from the companion's interface alone.
//
// Files: TRV_CPosSymbol.cpp (data, accessors, style binding, cloning, audit, listing, grips,
// explode), _record.cpp (DWG and DXF records), _draw.cpp (measuring, outlines, texts).
#include "AcDbEntity.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRVCPositioningStyle.h"
#include "TRV_CBinBlock.h"
#include "trv_det_api.h"
#include "trv_detailing.h"
#include "trv_recordfields.h"

class AcGiCommonDraw;
class TRV_CPosSymbol2ARX;

class TRV_DET_API TRV_CPosSymbol : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CPosSymbol);

  static constexpr Adesk::UInt32 kCurrentVersionNumber = 1;
  static constexpr const char* kSource = "PosSymbol";
  // The record's items, declared once (TRV_CPosSymbol_record.cpp).
  struct Record;

  explicit TRV_CPosSymbol(bool fixedTextLines = true);
  ~TRV_CPosSymbol() override;
  TRV_CPosSymbol(const TRV_CPosSymbol&) = delete;
  TRV_CPosSymbol& operator=(const TRV_CPosSymbol&) = delete;

  static TRV_CPosSymbol2ARX* getProtExt();
  static void setProtExt(TRV_CPosSymbol2ARX* protExt);

  // ---- accessors ----
  const AcGePoint3d& get_Position() const;
  void put_Position(const AcGePoint3d& value);
  const AcGeVector3d& get_Xdir() const;
  void put_Xdir(const AcGeVector3d& value);  // stored normalised
  const AcGeVector3d& get_Normal() const;
  void put_Normal(const AcGeVector3d& value);
  const CString& get_strLabel() const;
  void put_strLabel(const CString& value);
  const CString& get_strSubLabel() const;
  void put_strSubLabel(const CString& value);
  const CString& get_strTxtTop() const;
  void put_strTxtTop(const CString& value);
  const CString& get_strTxtDown() const;
  void put_strTxtDown(const CString& value);
  const AcGeVector3d& get_vecLabel() const;
  void put_vecLabel(const AcGeVector3d& value);
  const AcGeVector3d& get_vecSubLabel() const;
  void put_vecSubLabel(const AcGeVector3d& value);
  const AcGeVector3d& get_vecTxtTop() const;
  void put_vecTxtTop(const AcGeVector3d& value);
  const AcGeVector3d& get_vecTxtDown() const;
  void put_vecTxtDown(const AcGeVector3d& value);
  const AcDbObjectId& get_PosDictId() const;
  // Binds the style, copies it and re-places a line's or an area's symbol.
  void put_PosDictId(const AcDbObjectId& styleId);
  int getbCorrectText() const { return bCorrectText; }
  void setbCorrectText(int value) { bCorrectText = value; }
  double get_mmScale() const { return m_mmScale; }

  // The copies of the style's values.
  double get_ThLabel() const { return ThLabel; }
  Adesk::UInt16 get_ColIndexLabel() const { return ColIndexLabel; }
  double get_ThSubLabel() const { return ThSubLabel; }
  Adesk::UInt16 get_ColIndexSubLabel() const { return ColIndexSubLabel; }
  TRVCPositioningStyle::Shape get_Shape() const { return Shape; }
  double get_ThTextLine() const { return ThTextLine; }
  Adesk::Int16 get_ColTextLine() const { return ColTextLine; }
  AcDbObjectId get_LabelTextStyleId() const { return LabelTextStyleId; }
  AcDbObjectId get_SubLabelTextStyleId() const { return SubLabelTextStyleId; }
  AcDbObjectId get_TextLineTextStyleId() const { return TextLineTextStyleId; }
  Adesk::Int16 get_ColSymbol() const { return ColSymbol; }
  AcDbObjectId get_SymbolLinetype() const { return SymbolLinetype; }
  AcDb::LineWeight get_SymbolLineweight() const { return SymbolLineweight; }

  // Copies the style's values when the id names a style; nothing otherwise.
  void initFromStyle(const AcDbObjectId& styleId);
  // Names the style and copies it, as the audit binds a symbol: its position stays.
  void bindStyle(const AcDbObjectId& styleId);
  Acad::ErrorStatus getGripStretchPoints(AcGePoint3dArray& points, int mode) const;
  // A line positioning's line; the arguments stay as they are for the other classes.
  virtual void getLineVector(AcGePoint3d& start, AcGePoint3d& end, AcGeVector3d& vector) const;

  // ---- drawing (TRV_CPosSymbol_draw.cpp) ----
  void commonDraw(AcGiCommonDraw* draw, const AcDbObjectId& viewportId);
  void getRadWidthHeight(double& rad, double& width, double& height, double& angle) const;
  // The outline as a new entity (the caller owns it); null for an unknown shape.
  void getSymbEnt(const AcGePoint3d& centre, double angle, double& rad, double& width, double height,
                  AcDbEntity*& entity) const;
  void drawSymbol(const AcGePoint3d& centre, double angle, double rad, double width, double height,
                  AcGiCommonDraw* draw);
  bool getTextVector(const AcGeMatrix3d& matrix, AcGeVector3d& direction, AcGeVector3d& up,
                     double& angle) const;
  void correctText(AcGePoint3d& centre, AcGePoint3d& textPosition, AcGeVector3d& direction,
                   AcGeVector3d& up, AcGiCommonDraw* draw, double& angle) const;
  void calcNewPositionPoint(AcGePoint3d& point, double distance) const;
  void getTextLinePosition(const AcGePoint3d& centre, double angle, double rad,
                           const AcGeVector3d& direction, const AcGeVector3d& up, AcGePoint3d& start1,
                           AcGePoint3d& start2, bool reversed) const;

  // ---- host ----
  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  using AcDbEntity::intersectWith;
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  int thisGsMarker = 0, int otherGsMarker = 0) const override;
  using AcDbEntity::getGripPoints;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize,
                                  const int gripSize, const AcGeVector3d& curViewDir,
                                  const int bitflags) const override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  void list() const override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

 protected:
  // The caption and point lines of list after the label and text lines; the start and end
  // points by default.
  virtual void listPoints() const;
  static void listPoint(TRV_DetString caption, const AcGePoint3d& point);
  // The class-specific placement after a style change (line and area positioning).
  virtual void placeSymbol() {}
  // Whether the object is a single, line or area positioning (drawing differs by class).
  virtual bool isSingle() const { return false; }
  virtual bool isLine() const { return false; }
  virtual bool isArea() const { return false; }
  // The line of a line positioning.
  virtual bool lineOf(AcGePoint3d& /*start*/, AcGePoint3d& /*end*/) const { return false; }
  // One grip or stretch point of a subclass moved (its index convention is the subclass's).
  virtual Acad::ErrorStatus moveGripStretchPointsAt(int /*index*/, const AcGeVector3d& /*offset*/) {
    return Acad::eOk;
  }
  // The first crossing of the segment from..to with the outline of the last drawing.
  bool firstCrossing(const AcGePoint3d& from, const AcGePoint3d& to, const AcDbEntity* outline,
                     AcGePoint3d& crossing) const;
  // The closest point of the segment to the point, as a distance from start.
  static double distanceAlong(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point);
  // The outline at Position as the drawing measures it; null for an unknown shape.
  AcDbEntity* outlineAtPosition() const;
  // The version that opens the symbol's record and each subclass's part: UInt32, group 90,
  // which a DXF reader wants under its code (eInvalidDxfCode, naming it, otherwise). A newer
  // part stays a proxy; an older one is read without a warning.
  template <class Io>
  static void recordVersion(Io& io) {
    trvCheckCodes(io, "\nError: expected group code %d (version #)");
    trvVersionItem(io, trv_kind::UInt32{}, trv_kind::UInt32{}, 90, kCurrentVersionNumber);
    trvCheckCodes(io, nullptr);
  }
  void copyStyleValues(const TRVCPositioningStyle& style);

  int bCorrectText = 1;
  TRV_CBinBlock<4> m_CorrectTextBlock{reinterpret_cast<char*>(&bCorrectText)};
  int m_nMarker = 0;
  AcDbEntity* m_pSymbEnt = nullptr;
  double m_mmScale = 1.0;
  bool m_bStyleLoaded = false;
  double ThLabel = 0.0;
  Adesk::UInt16 ColIndexLabel = 0;
  double ThSubLabel = 0.0;
  Adesk::UInt16 ColIndexSubLabel = 0;
  TRVCPositioningStyle::Shape Shape = TRVCPositioningStyle::kCircle;
  double ThTextLine = 0.0;
  Adesk::Int16 ColTextLine = 0;
  AcDbObjectId LabelTextStyleId;
  AcDbObjectId SubLabelTextStyleId;
  AcDbObjectId TextLineTextStyleId;
  Adesk::Int16 ColSymbol = 0;
  AcDbObjectId SymbolLinetype;
  AcDb::LineWeight SymbolLineweight = AcDb::kLnWtByLayer;
  bool m_bFixedTextLines;
  AcDbObjectId PosDictId;
  AcGeVector3d Normal{0, 0, 1};
  AcGePoint3d Position;
  AcGeVector3d Xdir{1, 0, 0};
  CString strLabel, strSubLabel, strTxtTop, strTxtDown;
  AcGeVector3d vecLabel, vecSubLabel, vecTxtTop, vecTxtDown;

 private:
  static TRV_CPosSymbol2ARX* ms_pProtExt;
};

// The working database, or db when the object has one.
AcDbDatabase* trvPosDatabase(const AcDbObject* object);
