#pragma once
// The variable-length bar table of a bar mark: for every bar type of the position the lengths
// of the varying legs (one column per leg) and the number of bars (one row per type). It is
// an entity of its own that draws itself as a block of texts. The records are in
// TRV_CRcBMStVar_record.cpp, the bar lengths and labels in TRV_CRcBMStVar_lengths.cpp, the
// drawing in TRV_CRcBMStVar_draw.cpp, the laying multiplier in
// layings/TRV_CRcBMStVar_layings.cpp.
#include <cfloat>
#include <map>
#include <vector>

#include "AcArray.h"
#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class AcGiTextStyle;
class TRV_CBarMark;
class TRV_COStream;
class TRV_CRcBMStVar2ARX;
class TRV_CRcBMView;
class TRV_CRcStyle;

// The formwork reference of a column, kept for the companion application.
class TRV_REIN_API TRV_CStVarFW {
 public:
  void clear() { *this = TRV_CStVarFW(); }
  // 1 when all three ids are set.
  int hasValidValues() const { return !m_FirstId.isNull() && !m_SecondId.isNull() && !m_ThirdId.isNull() ? 1 : 0; }

  double getFirstValue() const { return m_FirstValue; }
  void setFirstValue(double value) { m_FirstValue = value; }
  double getSecondValue() const { return m_SecondValue; }
  void setSecondValue(double value) { m_SecondValue = value; }
  const AcDbObjectId& getFirstId() const { return m_FirstId; }
  void setFirstId(const AcDbObjectId& id) { m_FirstId = id; }
  const AcDbObjectId& getSecondId() const { return m_SecondId; }
  void setSecondId(const AcDbObjectId& id) { m_SecondId = id; }
  const AcDbObjectId& getThirdId() const { return m_ThirdId; }
  void setThirdId(const AcDbObjectId& id) { m_ThirdId = id; }
  // Set: the column's range is dimensioned even when all its bars are equally long.
  Adesk::Boolean getFlag() const { return m_Flag; }
  void setFlag(Adesk::Boolean flag) { m_Flag = flag; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // The record's items, run by the record ports.
  template <class Io, class Self>
  static void fields(Io& io, Self& reference);

 private:
  double m_FirstValue = 0.0;
  double m_SecondValue = 0.0;
  AcDbObjectId m_FirstId;
  AcDbObjectId m_SecondId;
  AcDbObjectId m_ThirdId;
  Adesk::Boolean m_Flag = Adesk::kFalse;
};

// One column: the varying leg and its length for every row (metres).
class TRV_REIN_API TRV_CStVarLeg {
 public:
  // The float maximum held in a double: a column of explicit lengths (leg -1) has no range.
  static constexpr double kUnset = -static_cast<double>(FLT_MAX);

  TRV_CStVarLeg(short legsVar = -1, double lenStart = kUnset, double lenEnd = kUnset);

  short getLegsVar() const { return m_LegsVar; }
  void setLegsVar(short legsVar) { m_LegsVar = legsVar; }
  const AcArray<double>& getLeg() const { return m_LegLength; }
  AcArray<double>& getLegNc() { return m_LegLength; }
  void setLeg(const AcArray<double>& lengths) { m_LegLength = lengths; }
  void setLeg(int row, double length) { m_LegLength[row] = length; }
  double getLegLength(int row) const { return m_LegLength[row]; }
  // Whether the column has a length for the row: a damaged file may hold fewer than rows.
  bool hasLegLength(int row) const { return row >= 0 && row < m_LegLength.length(); }
  // Resizes the list to n entries; new entries are 0.0.
  void setLegLength(int n);
  // Largest and smallest entry; 0.0 for an empty list.
  double getMaxLeg() const;
  double getMinLeg() const;
  double getLenStart() const { return m_LenStart; }
  void setLenStart(double length) { m_LenStart = length; }
  double getLenEnd() const { return m_LenEnd; }
  void setLenEnd(double length) { m_LenEnd = length; }
  short getGroupedBy() const { return m_GroupedBy; }
  void setGroupedBy(short count) { m_GroupedBy = count; }
  Adesk::Boolean getGroupBegin() const { return m_GroupBegin; }
  void setGroupBegin(Adesk::Boolean begin) { m_GroupBegin = begin; }
  Adesk::Boolean getGroupMin() const { return m_GroupMin; }
  void setGroupMin(Adesk::Boolean takeMin) { m_GroupMin = takeMin; }
  const TRV_CStVarFW& getStVarFW() const { return m_StVarFW; }
  void setStVarFW(const TRV_CStVarFW& reference) { m_StVarFW = reference; }

  void check() const;

  // v: the version of the table's record (the formwork reference is filed from 600 on).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // The record's items, run by the record ports (v: io.version()).
  template <class Io, class Self>
  static void fields(Io& io, Self& column);

 private:
  Adesk::Int16 m_LegsVar;
  AcArray<double> m_LegLength;
  double m_LenStart;
  double m_LenEnd;
  Adesk::Int16 m_GroupedBy = 1;
  Adesk::Boolean m_GroupBegin = Adesk::kTrue;
  Adesk::Boolean m_GroupMin = Adesk::kTrue;
  TRV_CStVarFW m_StVarFW;
};

// One row: how many bars (and additional bars) have the lengths of the row.
struct TRV_REIN_API TRV_CStVarNum {
  Adesk::Int16 m_Number = 1;
  Adesk::Int16 m_NumAdds = 0;

  short getNumber() const { return m_Number; }
  short getNumAdds() const { return m_NumAdds; }
  void setNumAdds(short count) { m_NumAdds = count; }
  void check() const;
};

class TRV_REIN_API TRV_CRcBMStVar : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRcBMStVar);

  // The insertion point of a table that is not placed yet.
  static const AcGePoint3d kNotPlaced;

  // The pseudo-constructor's table: no bar mark, no rows, not placed.
  TRV_CRcBMStVar();
  TRV_CRcBMStVar(const TRV_CBarMark* mark, short number, const AcGePoint3d& insert);
  ~TRV_CRcBMStVar() override;
  TRV_CRcBMStVar(const TRV_CRcBMStVar&) = delete;
  TRV_CRcBMStVar& operator=(const TRV_CRcBMStVar&) = delete;

  // ---- members ----

  const AcDbObjectId& getBarMarkId() const { return m_BarMarkId; }
  void setBarMarkId(const AcDbObjectId& id) { m_BarMarkId = id; }
  const AcGePoint3d& getPtInsert() const { return m_PtInsert; }
  bool isPlaced() const { return m_PtInsert != kNotPlaced; }
  double getAngle() const { return m_Angle; }
  // Kept in [0, 2 pi).
  void setAngle(double angle);
  double getNmCorrect() const { return m_nmCorrection; }
  void setNmCorrect(double factor) { m_nmCorrection = factor; }
  const std::vector<TRV_CStVarLeg>& getColumns() const { return m_Columns; }
  std::vector<TRV_CStVarLeg>& getColumnsNc() { return m_Columns; }
  const TRV_CStVarLeg& getColumn(int i) const { return m_Columns[i]; }
  TRV_CStVarLeg& getColumnNc(int i) { return m_Columns[i]; }
  short getNumColumns() const { return static_cast<short>(m_Columns.size()); }
  const std::vector<TRV_CStVarNum>& getNumRows() const { return m_Rows; }
  const TRV_CStVarNum& getNumRow(int i) const { return m_Rows[i]; }
  TRV_CStVarNum& getNumRowNc(int i) { return m_Rows[i]; }
  long getNumber() const { return static_cast<long>(m_Rows.size()); }
  // Resizes the rows; new rows are one bar without additional bars.
  void setNumber(long number);
  Adesk::Boolean showTable() const { return m_ShowTable; }
  void setShowTable(Adesk::Boolean show) { m_ShowTable = show; }
  double getViewportTBCorrection() const { return m_ViewportTBCorrection; }
  int getLastDimPicked() const { return m_LastDimPicked; }
  void setLastDimPicked(int dimension) { m_LastDimPicked = dimension; }

  // The bar mark opened for read (erased included); null without one, or when the id leads
  // to no bar mark.
  const TRV_CBarMark* getBarMark() const;

  static TRV_CRcBMStVar2ARX* getProtExt() { return ms_pProtExt; }
  static void setProtExt(TRV_CRcBMStVar2ARX* protExt) { ms_pProtExt = protExt; }
  // Kept for the companion application; never read here.
  static void* ms_pStVarContextMenu;

  // The consistency test.
  void check() const;

  // ---- host operations ----

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  void viewportDraw(AcGiViewportDraw* vd) override;
  void saveAs(AcGiWorldDraw* wd, AcDb::SaveType saveType) override;
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, const double curViewUnitSize, const int gripSize,
                                  const AcGeVector3d& curViewDir, const int bitflags) const override;
  using AcDbEntity::moveGripPointsAt;
  Acad::ErrorStatus moveGripPointsAt(const AcDbVoidPtrArray& appData, const AcGeVector3d& offset,
                                     const int bitflags) override;
  Acad::ErrorStatus getStretchPoints(AcGePoint3dArray& stretchPoints) const override;
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Adesk::Boolean isPlanar() const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                     AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                              Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                Adesk::Boolean isPrimary = Adesk::kTrue) const override;
  Acad::ErrorStatus getClassID(CLSID* classId) const override;
  void list() const override;

  // ---- records ----

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // ---- bar lengths and labels (TRV_CRcBMStVar_lengths.cpp); metres unless said ----

  // The full length of a row's bars; null columns: the table's own.
  double getSumLength(int row, const std::vector<TRV_CStVarLeg>* columns = nullptr) const;
  double getSumLengthB3(int row, const std::vector<TRV_CStVarLeg>& columns) const;
  double getSumLengthC(int row, const std::vector<TRV_CStVarLeg>& columns) const;
  // In the unit of the original view's style.
  double diagonalLength(int row) const;
  double uprightLength25(int first, int row) const;
  // The first column of the leg, -1 when there is none.
  int getColumn4Sel(int legsVar) const;
  // The mean length over all bars and additional bars; 0.0 without any. A precision rounds it.
  double calcMidLen(const double* precision) const;
  int getNumBars() const;
  long getAllAddNumber() const;
  // The position label of a row: the mark's label with the row's sub-number.
  CString getLabel(int row) const;
  // The multiplier of the rows' counts from the laying lines that show their counts.
  int getWdMulti(const CString& group) const;
  CString getStrPartTable() const;
  CString getStrSumTable() const;

  // ---- drawing (TRV_CRcBMStVar_draw.cpp) ----

  void commonDraw(AcGiCommonDraw* draw);

 private:
  // The layout of one drawing of the table.
  struct Layout;
  // The row values of a column of the table; 0.0 where a damaged record has none.
  double rowLength(const TRV_CStVarLeg& column, int row) const;
  // The mark's dimension list with the row's values put in for the varying legs.
  int dimsWithRow(int row, const std::vector<TRV_CStVarLeg>& columns, AcArray<double>& dims) const;
  double toStyleUnit(double length) const;
  void getTableWith(AcGiCommonDraw* draw, const TRV_CRcStyle& style, Layout& layout) const;
  void cDrawCaption(AcGiCommonDraw* draw, const TRV_CRcStyle& style, Layout& layout) const;
  void calcCaptionParts(int slot, const AcGiTextStyle& text, bool drawable, Layout& layout) const;
  void cDrawTable(AcGiCommonDraw* draw, const TRV_CRcStyle& style, const TRV_CRcBMView& view, Layout& layout) const;
  void cDrawRow(AcGiCommonDraw* draw, int row, const AcGiTextStyle& text, Layout& layout) const;
  struct Record;
  friend struct Record;

  AcDbObjectId m_BarMarkId;
  AcGePoint3d m_PtInsert;
  double m_Angle = 0.0;
  double m_nmCorrection = 1.0;
  std::vector<TRV_CStVarLeg> m_Columns;
  std::vector<TRV_CStVarNum> m_Rows;
  Adesk::Boolean m_ShowTable = Adesk::kTrue;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  double m_ViewportTBCorrection = 1.0;
  int m_LastDimPicked = -1;

  static TRV_CRcBMStVar2ARX* ms_pProtExt;
};

// The caption letter of a dimension index for the shape form.
TRV_REIN_API CString getLegAsStr(int leg, TRV_CNBEnums::ShapeForm shape);
// The letters of the legs beside the diagonal of the shape form; "" for forms without one.
TRV_REIN_API void getSidesBesideDiagonal(TRV_CNBEnums::ShapeForm shape, CString& left, CString& right);

// Diagnostic dumps for the companion application.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CRcBMStVar& table);
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CStVarLeg& column);
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CStVarNum& row);
