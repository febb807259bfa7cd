#pragma once
// A laid mesh: one sheet of a mesh row. It is a position like a bar mark and is reached
// through its row and the row's mesh field.
#include <cfloat>

#include "AcGeVector2d.h"
#include "CString.h"
#include "TRV_CMeshBarBase.h"
#include "trv_rein_api.h"

class TRV_CAcMeshField;
class TRV_CMesh;
class TRV_CMeshRow;
class TRV_CMeshStyle;

class TRV_REIN_API TRV_CMeshPlaced : public TRV_CMeshBarBase {
 public:
  TRV_CMeshPlaced();
  // The own mesh type is copied deeply.
  TRV_CMeshPlaced(const TRV_CMeshPlaced& other);
  TRV_CMeshPlaced& operator=(const TRV_CMeshPlaced& other);
  ~TRV_CMeshPlaced() override;

  const TRV_LabelPair& getLabelSubLabel() const { return m_LabelSubLabel; }
  const CString& getLabel() const { return m_LabelSubLabel.first; }
  const CString& getSubLabel() const { return m_LabelSubLabel.second; }
  void setLabelSubLabel(const TRV_LabelPair& label) { m_LabelSubLabel = label; }
  int isExtract() const { return 0; }

  const TRV_CMeshRow* getMeshRow() const { return m_pMeshRow; }
  TRV_CMeshRow* getMeshRowNc() { return m_pMeshRow; }
  void setMeshRow(TRV_CMeshRow* row) { m_pMeshRow = row; }

  // The mesh field that owns the sheet, through its row; null for a sheet without a row or
  // a row without a field.
  const TRV_CAcMeshField* getMeshField() const;
  TRV_CAcMeshField* getMeshFieldNc();
  // The sheet's own mesh type when it has one, else its field's; null when it has neither.
  const TRV_CMesh* getMesh() const;
  TRV_CMesh* getMeshNc();
  // Takes ownership of the sheet's own mesh type; null returns to the row's.
  void setOwnMesh(TRV_CMesh* mesh);
  // The mesh style of the owning field (its run-time pointer; null also without a field).
  const TRV_CMeshStyle* getMS() const;

  // Non-zero when the owning field is a stirrup mesh; 0 without a field.
  int isAStirrup() const;
  // The mesh type's name; a stirrup sheet's without its "-B" or "-BT" ending.
  CString getNakedType() const;

  // Sheets at the field's edge are cut shorter than their mesh type: their real size.
  double getRealLength() const { return m_RealLength; }
  double getRealWidth() const { return m_RealWidth; }
  const AcGeVector2d& getDisplacement() const { return m_Displacement; }
  // Sets each value whose pointer is not null; a size is only taken when it changes.
  void initGeoPL(const AcGeVector2d* disp, const double* length, const double* width);
  // Takes the size when the sheet has it already (1) or when it lies within the similarity
  // tolerances of the mesh numbering (1); else 0 and the size stays.
  int minimalChangeSize(double length, double width);
  // Takes the other's real size.
  void makeEqual(const TRV_CMeshPlaced& other);
  void makeLike(const TRV_CMeshPlaced& other);
  // Equal sheets share a label. May grow both sheets to the larger size (see operator==).
  int equal(const TRV_CMeshPlaced& other) const;
  // Likeness is the companion application's to decide; 0 without it.
  int like(const TRV_CMeshPlaced& other, int n) const;

  // The strict order of label pairs in the common numbering of bar marks and laid meshes:
  // numbers by value, with the working drawing's mesh prefix and suffix taken off. Without
  // the alternative numbering mode the sub-label plays no part.
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b);
  // The first label of the mesh numbering (prefix, start text, suffix) with the sub-label.
  static TRV_LabelPair firstPos(const CString& subLabel);
  // The hint that the drawing has no meshes.
  static CString msg4Empty();
  // Tells the companion application that the greatest label changed; not while undoing or
  // redoing, nothing without the companion.
  static void newGreatest();
  // Deletes the working drawing's position manager of bar marks and laid meshes.
  static void destroyPM();

  // ---- numbering and piece counts (TRV_CMeshPlaced_pos.cpp) ----
  // The label after pos in the mesh numbering (prefix, suffix, count mode and start text of
  // the working drawing's mesh parameters).
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos);
  // How many times the sheet counts for the bar group (empty: any group): its multiplier
  // area's factor at the field's insert point.
  double getRealMulti(const CString& group) const;
  // A stirrup sheet's number of stirrup pieces for its own label: the sheet's extent across
  // the bars by the extract's stirrup-mesh length; 0.0 for another label, without an extract
  // or without a usable length.
  double getTotalNr(const TRV_LabelPair& label) const;

 private:
  AcGeVector2d m_Displacement;
  double m_RealLength = -FLT_MAX;
  double m_RealWidth = -FLT_MAX;
  TRV_LabelPair m_LabelSubLabel;
  TRV_CMesh* m_pMesh = nullptr;
  TRV_CMeshRow* m_pMeshRow = nullptr;
};

// Same sub-label, stirrup flag, mesh type and material, and a real size within the numbering's
// tolerances.
TRV_REIN_API int operator==(const TRV_CMeshPlaced& a, const TRV_CMeshPlaced& b);
