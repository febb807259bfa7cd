#pragma once
// A drawing mesh: a mesh type whose bars the user draws one by one, kept in two sets (bars
// along the mesh's y axis, then along its x axis) in the mesh's own coordinates. The
// list-mesh store keeps the drawing meshes of a drawing by name and files them with its own
// record.
#include <list>
#include <vector>

#include "AcGeMatrix3d.h"
#include "AcGeVector3d.h"

#include "AcDbExtents.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_rein_api.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcGiCommonDraw;
class TRV_CAcMeshField;
class TRV_CMeshPlaced;
struct TRV_CPosZMDim;

// One bar of a drawing mesh.
struct TRV_REIN_API TRV_CPtsDiam {
  AcGePoint3d m_Start;
  AcGePoint3d m_End;
  double m_Diameter = -1.7976931348623157e308;  // metres; unset
  bool m_Flag = false;

  // Start, end and diameter within 0.0011920928955078125; the flag is not compared.
  bool operator==(const TRV_CPtsDiam& other) const;
};

class TRV_REIN_API TRV_CDrawingMesh {
 public:
  explicit TRV_CDrawingMesh(const TRV_CAcMeshField* owner = nullptr);
  TRV_CDrawingMesh(const TRV_CDrawingMesh& other);
  TRV_CDrawingMesh& operator=(const TRV_CDrawingMesh& other);
  virtual ~TRV_CDrawingMesh();

  // The record; the version of the record that contains it is not used.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer, long version);

  const CString& getName() const { return m_Name; }
  void setName(const CString& name) { m_Name = name; }
  const std::vector<TRV_CPtsDiam>& getYBars() const { return m_YBars; }
  const std::vector<TRV_CPtsDiam>& getXBars() const { return m_XBars; }
  const AcDbExtents& getExtents() const { return m_Extents; }
  // The editor sets the extents also on a constant mesh.
  void setExtents(const AcDbExtents& extents) const { m_Extents = extents; }
  bool getUsedFlag() const { return m_bUsed; }
  void setUsedFlag(bool used) { m_bUsed = used; }
  const TRV_CAcMeshField* getMeshField() const { return m_pOwner; }
  void setMeshField(const TRV_CAcMeshField* owner) { m_pOwner = owner; }

  // Puts the bar into the set it belongs to: 1 when added, 0 when it fits neither set.
  int addBar(const TRV_CPtsDiam& bar);
  // 1 when the bar crosses at least two bars of set (0 Y bars, 1 X bars).
  int isLongEnough(const TRV_CPtsDiam& bar, int set) const;
  // Removes the first equal bar, Y set first.
  void deleteBar(const TRV_CPtsDiam& bar);
  void invertYBarSequence();
  void invertXBarSequence();
  int getNrOfAllBars() const { return static_cast<int>(m_YBars.size() + m_XBars.size()); }
  // The owner's scale correction, 1.0 without owner.
  double getNmCorrect() const;
  // From mesh coordinates into the drawing: moved to base (the owner's insertion point when
  // null), scaled and turned about it; inverse gives the way back.
  void getTransformMat(AcGeMatrix3d& matrix, int inverse, const AcGePoint3d* base) const;

  // ---- drawing (TRV_CDrawingMesh_draw.cpp) ----
  // A group of bars that one dimension measures, in set order.
  using BarGroup = std::vector<const TRV_CPtsDiam*>;
  // Draws the bars (not while dragging; only when the sheet draws single bars or force is
  // set) and, for a field of a list or drawing mesh that asks for them, the diameter labels
  // and spacing chains of both sets; placed gives the sheet to draw on (the field's first
  // one and its insertion point when null). With out the transformed bars are collected
  // and no dimension is drawn; edges (4 values) take the edge distances in millimetres of
  // the Y and X sets at the start, then at the end, and stop the bars. The field's list of
  // dimension places is fitted to the dimensions drawn. 1.
  int commonDraw(AcGiCommonDraw* draw, std::list<TRV_CPtsDiam>* out, double* edges, int force,
                 const TRV_CMeshPlaced* placed) const;
  // The bars of one set through matrix; the selection marker counts on per drawn bar.
  void cDrawSingleBars(AcGiCommonDraw* draw, int set, int& marker, std::list<TRV_CPtsDiam>* out,
                       const AcGeMatrix3d& matrix) const;
  // One diameter-and-length label per run of equal bars; dimension counts on per label.
  void cDrawDimDiam(AcGiCommonDraw* draw, int set, int& dimension, const AcGeVector3d& xAxis) const;
  // The spacings from edge to edge, runs of equal spacing as one dimension.
  void cDrawDimDist(AcGiCommonDraw* draw, int set, int& dimension, const AcGeVector3d& xAxis,
                    double* edges) const;
  // The dimension line of a group, offset from the sheet's edge (the far edge for a
  // diameter label, diameterMode 1): false without a sheet to measure on.
  bool getDimBLPts(const BarGroup& group, int set, double offset, int diameterMode, AcGePoint3d pts[2],
                   AcGeVector3d& perpendicular, AcGeVector3d& along) const;

  // Stored counts above this make a record damaged.
  static constexpr Adesk::Int32 kMaxBars = 100000;

 private:
  struct Record;
  struct DimContext;
  // The place of dimension number of the owner, appended while missing.
  TRV_CPosZMDim& dimRecord(int number) const;
  void cDrawDimDistPart(const DimContext& context, int set, int& dimension, BarGroup& group, double& dist,
                        bool turn) const;
  void correctTextAngle(const DimContext& context, AcGePoint3d& position, AcGeVector3d& direction,
                        const CString& text) const;
  void setExtentsFrom(const AcGePoint3d& minimum, const AcGePoint3d& maximum);

  CString m_Name;
  std::vector<TRV_CPtsDiam> m_YBars;
  std::vector<TRV_CPtsDiam> m_XBars;
  mutable AcDbExtents m_Extents;
  bool m_bUsed = false;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  const TRV_CAcMeshField* m_pOwner;
};

// Helpers of the dimension drawing.
// 1 when lengths (GL_EPS_F), diameters (GL_EPS) and flags are equal.
TRV_REIN_API int equalBar(const TRV_CPtsDiam& a, const TRV_CPtsDiam& b);
// The distance x of a's start from the line through b: a dist below GL_EPS takes x (1),
// else 1 when dist equals x.
TRV_REIN_API int equalDist(const TRV_CPtsDiam& a, const TRV_CPtsDiam& b, double& dist);
// The first bar and every bar that lies apart from its predecessor.
TRV_REIN_API void copyNonZero(const std::vector<TRV_CPtsDiam>& bars,
                              std::vector<const TRV_CPtsDiam*>& out);

// Orders points by x, then y, then z, coordinates within GL_EPS counting as equal.
struct TRV_REIN_API TRV_CDimPts {
  bool operator()(const AcGePoint3d& a, const AcGePoint3d& b) const;
};
