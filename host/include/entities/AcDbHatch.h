#pragma once
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AcGeArrays.h"

class AcGeCurve2d;

// A hatch: boundary loops in its own plane (the object coordinate system of its normal, at
// its elevation) and a fill pattern. A loop is kept in polyline form (vertices with bulges)
// or in edge form (line, circular arc, elliptical arc and spline edges as 2D geometry owned
// by the hatch). Copies are deep.
class HOST_API AcDbHatch : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbHatch);

  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  // Loop type bits.
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
    kNotClosed = 0x20,
    kSelfIntersecting = 0x40,
    kTextIsland = 0x80,
    kDuplicate = 0x100,
  };
  // Edge kinds: AcGeLineSeg2d, AcGeCircArc2d, AcGeEllipArc2d, AcGeNurbCurve2d.
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };

  AcDbHatch();
  AcDbHatch(const AcDbHatch& other);
  // Takes the other hatch's loops (deep copies), pattern and placement; this hatch must
  // be writable.
  AcDbHatch& operator=(const AcDbHatch& other);
  ~AcDbHatch() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;

  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool associative);
  HatchPatternType patternType() const { return m_patternType; }
  const char* patternName() const { return m_patternName.c_str(); }
  // A null or empty name is refused.
  Acad::ErrorStatus setPattern(HatchPatternType type, const char* name);
  bool isSolidFill() const;
  double patternScale() const { return m_patternScale; }
  // A scale that is not positive is refused.
  Acad::ErrorStatus setPatternScale(double scale);
  double patternAngle() const { return m_patternAngle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  HatchStyle hatchStyle() const { return m_hatchStyle; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);

  int numLoops() const { return static_cast<int>(m_loops.size()); }
  // A loop from boundary entities: circles and lightweight or 2D polylines give polyline
  // loops, a chain of lines and arcs an edge loop, each taken into the hatch's plane. The
  // ids are kept with the loop. eInvalidInput for an empty list or an entity of another
  // kind, the status of a failing open otherwise; nothing is appended then.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds);
  // A polyline loop; bulges pair with the vertices (missing ones are 0). The loop type
  // gains kPolyline.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                               const AcGeDoubleArray& bulges);
  // An edge loop of copies of the given edges (the caller keeps its own); eInvalidInput for
  // mismatched lists or an edge of another kind than its type.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                               const AcGeIntArray& edgeTypes);
  // Polyline form: only for polyline loops (eInvalidInput otherwise); arrays are replaced.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  // Edge form: only for edge loops (eInvalidInput otherwise); the edges stay the hatch's.
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                              AcGeIntArray& edgeTypes) const;
  Acad::ErrorStatus removeLoopAt(int loopIndex);
  // The boundary entities of an associative loop.
  Acad::ErrorStatus getAssocObjIdsAt(int loopIndex, AcDbObjectIdArray& dbObjIds) const;
  // The pattern lines are not computed: succeeds for any hatch with loops, and for one
  // without (nothing to fill).
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);

  Adesk::Boolean isPlanar() const override { return Adesk::kTrue; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
  void getEcs(AcGeMatrix3d& ecs) const override;
  // The box of all loops; eInvalidExtents without loops.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Similarity matrices (eNotApplicable otherwise): loops are carried into the new plane.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  void list() const override;

 private:
  struct Loop {
    Adesk::Int32 type = kDefault;
    std::vector<AcGePoint2d> vertices;
    std::vector<double> bulges;
    std::vector<AcGeCurve2d*> edges;
    std::vector<int> edgeTypes;
    AcDbObjectIdArray ids;
    bool isPolyline() const { return (type & kPolyline) != 0; }
  };
  static void freeLoop(Loop& loop);
  static Loop copyLoop(const Loop& loop);
  void copyHatchFrom(const AcDbHatch& other);
  const Loop* loopAt(int index) const;

  std::vector<Loop> m_loops;
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_elevation = 0.0;
  bool m_associative = false;
  HatchPatternType m_patternType = kPreDefined;
  std::string m_patternName = "SOLID";
  double m_patternScale = 1.0;
  double m_patternAngle = 0.0;
  HatchStyle m_hatchStyle = kNormal;
  // Group 77 (pattern double) as a custom entity's record gave it, written back so; a plain
  // hatch keeps it in its kept groups.
  Adesk::Int16 m_patternDouble = 0;
};
