#pragma once
// A row of laid meshes of a mesh field, in their order along the row, with the row's offset
// in the field and its own label data and text-block vectors per viewport (used when the row
// is labelled as one). Filed inside the field's record.
#include <map>
#include <set>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "AcadStatus.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CMeshBarBase.h"
#include "TRV_CMeshRwPlData.h"
#include "TRV_CNBEnums.h"
#include "TRV_CTextBlockVecs.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcGiCommonDraw;
class TRV_CAcMeshField;
class TRV_CBarMark;
class TRV_COStream;
class TRV_CExtractAdds;
class TRV_CMesh;
class TRV_CMeshPlaced;
class TRV_CMeshStyle;

class TRV_REIN_API TRV_CMeshRow {
 public:
  // One new default sheet, which points to this row.
  explicit TRV_CMeshRow(TRV_CAcMeshField* field = nullptr);
  // Copies hold copies of the sheets, which point to the copy.
  TRV_CMeshRow(const TRV_CMeshRow& other);
  TRV_CMeshRow& operator=(const TRV_CMeshRow& other);
  virtual ~TRV_CMeshRow();

  int getSize() const { return static_cast<int>(m_MeshPlacedArray.size()); }
  TRV_CMeshPlaced* operator[](int index) const { return m_MeshPlacedArray[index]; }
  const std::vector<TRV_CMeshPlaced*>& getMeshPlacedArray() const { return m_MeshPlacedArray; }
  const AcGeVector3d& getDisplacement() const { return m_Displacement; }
  void setDisplacement(const AcGeVector3d& displacement) { m_Displacement = displacement; }

  const TRV_CAcMeshField* getMeshField() const { return m_pAcMeshField; }
  TRV_CAcMeshField* getMeshFieldNc() { return m_pAcMeshField; }
  void setMeshField(TRV_CAcMeshField* field) { m_pAcMeshField = field; }

  // ---- what the row asks its field (each needs the field) ----
  // The field's mesh type and mesh style.
  const TRV_CMesh& getMesh() const;
  TRV_CMesh& getMeshNc();
  const TRV_CMeshStyle* getMS() const;
  double getMinLapLength(int direction) const;
  double getNmCorrect() const;
  int isAStirrup() const;
  const TRV_CExtractAdds* getExtractAdds() const;
  TRV_CNBEnums::MeshView getMeshView() const;
  int getSideView() const;
  // The stored kind, not worked out again.
  int kindOfBlock() const;
  // The field's id; the null id without a field.
  AcDbObjectId objectId() const;
  // 1 when this row is its field's first row.
  int is1stInField() const;

  // ---- per-viewport data (the entry of a draw context, or of the null id) ----
  const TRV_CVpDepData<TRV_CMeshRwPlData>& getRwDataMap() const { return m_RwData; }
  const TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMap() const { return m_TextBlockVecs; }
  TRV_CVpDepData<TRV_CMeshRwPlData>& getRwDataMapNc() { return m_RwData; }
  TRV_CVpDepData<TRV_CTextBlockVecs>& getTextBlockVecsMapNc() { return m_TextBlockVecs; }
  const TRV_CMeshRwPlData& getRwData(const AcGiCommonDraw* draw) const { return m_RwData.getData(draw); }
  TRV_CMeshRwPlData& getRwDataNc(const AcGiCommonDraw* draw) { return m_RwData.getDataNc(draw); }
  const TRV_CMeshRwPlData& getRwDataId() const { return m_RwData.getDataId(AcDbObjectId::kNull); }
  TRV_CMeshRwPlData& getRWDataIdNc() { return m_RwData.getDataIdNc(AcDbObjectId::kNull); }
  const TRV_CTextBlockVecs& getTextBlockVecs(const AcGiCommonDraw* draw) const {
    return m_TextBlockVecs.getData(draw);
  }
  TRV_CTextBlockVecs& getTextBlockVecsNc(const AcGiCommonDraw* draw) { return m_TextBlockVecs.getDataNc(draw); }

  // ---- queries; a row left empty by a read answers 0, null or nothing ----
  // The row's extent along and across its sheets; 0.0 without a field or sheet.
  double getLength() const;
  double getWidth() const;
  // The first sheet of the field's own mesh type, else sheet 0; null for an empty row.
  const TRV_CMeshPlaced* getFirstNotModified() const;
  // Sum of the sheets' piece counts for the label.
  double getTotalNr(const TRV_LabelPair& label) const;
  // Registers every sheet in the numbering, in order; answers 1.
  int correctPM(const AcGiCommonDraw* draw);
  // The extract of sheet 0 of a stirrup row; null for other rows and an empty row.
  const TRV_CBarMark* getExtract() const;
  // Every sheet leaves or re-enters the numbering; a refusal raises the assertion box. eOk.
  Acad::ErrorStatus subErase(Adesk::Boolean erasing);
  // Appends the lap points of every sheet (their node snaps); a refusal raises the assertion box. eOk.
  Acad::ErrorStatus osnapNode(AcGePoint3dArray& points) const;
  // Every sheet other than a that equals a takes b's real size.
  void makeEqual(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b);
  // 1 when the row has one sheet or every sheet carries the first one's label pair.
  int wholeRowSameLabel() const;
  // 1 when the row can be drawn as one piece.
  int wholeRowSameType() const;
  // The test of a polygonal field, whose first and last sheets may be cut by the outline.
  int wholeRowSameTypePoly() const;
  // Counts the sheets per non-empty label.
  void getAllPositions(std::map<CString, int>& count) const;
  // Adds the sheets last drawn under the marker (every sheet for -1); answers 1.
  int findGSMarker(std::set<const TRV_CMeshPlaced*>& found, long marker) const;
  // Corner k (0 to 3) of the row: 0 and 1 of the first sheet, 2 and 3 of the last sheet, or
  // of the first one when front is set; the origin for any other k and for an empty row.
  AcGePoint3d getCornerPt(TRV_CNBEnums::CornerPT k, int front) const;
  // The text-block grips of the draw context's entry of the row and of every sheet.
  int getAdditionalTextBlockGrips(const AcGiCommonDraw* draw) const;

  // ---- the sheets ----
  // Appends copies of the sheets, which point to this row.
  void copyPlacedArray(const std::vector<TRV_CMeshPlaced*>& sheets);
  // Deletes every sheet.
  void deletePlacedArray();
  // n sheets: new entries get new default sheets that point to this row, surplus ones are
  // deleted.
  void resize(unsigned n);

  // ---- drawing (TRV_CMeshRow_draw.cpp); counter is the field's selection marker counter ----
  // As one piece when every sheet is alike (mfdt 2 asks for sheets one by one), else sheet by
  // sheet.
  int commonDraw(AcGiCommonDraw* draw, int mfdt, int& counter) const;
  // The run of like sheets as one piece, unlike sheets at either end alone. 0 when a sheet of
  // the run is too small for a polygonal field, 1 when its label line finds no place; else
  // the last sheet's answer.
  int commonDrawWholeRow(AcGiCommonDraw* draw, int& counter) const;
  int commonDrawSingleMeshes(AcGiCommonDraw* draw, int& counter) const;
  // The outline of the run first ... last (five points; two in a side view).
  void rowsCornerPts(AcGePoint3d* pts, unsigned first, unsigned last) const;
  // The lap-length texts at the ends of the run whose outline pts is.
  void drawLapLengthPlaced(AcGiCommonDraw* draw, unsigned first, unsigned last, const AcGePoint3d* pts) const;
  // The lap-length text between this row and the one before.
  void drawLapLengthRow(AcGiCommonDraw* draw, int row, int& minLapState) const;

  // Raises the assertion box per broken invariant, then runs each sheet's check.
  void check() const;

  // The row's part of its field's record, read with the field's stored version. Reading
  // replaces the sheets and the per-viewport data.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, TRV_CAcMeshField* field, long& version);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, TRV_CAcMeshField* field, long& version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

 private:
  template <class Io, class Self>
  static void fields(Io& io, Self& row);
  template <class Io>
  void readSheets(Io& io, Adesk::Int32 count);
  // Whether the field staggers every second row along Y.
  bool staggersInY() const;
  // Where the lap-length texts stand along an edge, for the field's mesh view (kinds A and
  // B of the style's lap-text records).
  struct LapFractions {
    double a, b;
  };
  LapFractions lapFractions() const;
  bool splitsOff(int i, int j, int stirrup, int oldSplit) const;
  int drawRun(AcGiCommonDraw* draw, int& counter, unsigned first, unsigned last, int& result) const;

  AcGeVector3d m_Displacement;
  std::vector<TRV_CMeshPlaced*> m_MeshPlacedArray;
  TRV_CVpDepData<TRV_CMeshRwPlData> m_RwData;
  TRV_CVpDepData<TRV_CTextBlockVecs> m_TextBlockVecs;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  TRV_CAcMeshField* m_pAcMeshField;
};

// The old piece count of stirrup rows: 1 for a stirrup row whose sheets after the first carry
// another label pair than the first. Hints once per drawing that the count has changed.
TRV_REIN_API int getOldStirrupSplit(int isStirrup, const std::vector<TRV_CMeshPlaced*>& sheets);
// The offset and every sheet, numbered from 1; used by the field's dump.
TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CMeshRow& row);
