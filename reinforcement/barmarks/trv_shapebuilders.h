#pragma once
// The bending-shape builders, one per shape form of the catalogue: each turns the leg lengths
// into the vertices of a lightweight polyline. A vertex is computed in the frame of the
// origin O and the directions X and Y (used as given, not normalised), every leg divided by
// the scale s, then placed by the matrix M and appended with the polyline's constant width.
// The polyline is not cleared first. Too few legs or angles, a leg that is no number and a
// scale of GL_EPS or less leave the polyline as it is.
#include "AcDbPolyline.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

#define TRV_SHAPE_BUILDER(NAME)                                                                      \
  TRV_REIN_API void NAME(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir, \
                         const AcGeVector3d& yDir, const AcGeMatrix3d& placement, double scale,      \
                         const AcGeDoubleArray& legs, const AcGeDoubleArray& angles, bool flag)

TRV_SHAPE_BUILDER(createShapeA1);
TRV_SHAPE_BUILDER(createShapeA2);
TRV_SHAPE_BUILDER(createShapeA3);
TRV_SHAPE_BUILDER(createShapeA4);
TRV_SHAPE_BUILDER(createShape44);
TRV_SHAPE_BUILDER(createShape12A);
TRV_SHAPE_BUILDER(createShape13);
TRV_SHAPE_BUILDER(createShape33);
// Flag true: a closed rectangle of five vertices; false: a stirrup of six vertices that
// starts with a short diagonal end 0.1 (leg units) inside the corner (L0, L1).
TRV_SHAPE_BUILDER(createShapeB1);
TRV_SHAPE_BUILDER(createShapeB3);
// L0, L1, L2 the legs A, B, C; L3, L4 the distances D, E, each shorter than its leg.
TRV_SHAPE_BUILDER(createShape25);
TRV_SHAPE_BUILDER(createShapeC1);
TRV_SHAPE_BUILDER(createShapeC2);
TRV_SHAPE_BUILDER(createShapeC3);
TRV_SHAPE_BUILDER(createShapeD1);
TRV_SHAPE_BUILDER(createShapeD2);
// A full circle of diameter L0; Y is taken from the current UCS, X is not read.
TRV_SHAPE_BUILDER(createShapeE1);
// An arc of radius L0 over the angle between two legs; X and Y are not read.
TRV_SHAPE_BUILDER(createShapeE2);
// A closed ring of radius L0 that overlaps by the arc length L1.
TRV_SHAPE_BUILDER(createShapeE3);
// An arc of length L0 and radius L1.
TRV_SHAPE_BUILDER(createShape67);

#undef TRV_SHAPE_BUILDER

// B2 and B4 turn their first leg by the first angle about `axis`.
TRV_REIN_API void createShapeB2(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                                const AcGeVector3d& yDir, const AcGeVector3d& axis, const AcGeMatrix3d& placement,
                                double scale, const AcGeDoubleArray& legs, const AcGeDoubleArray& angles,
                                bool flag);
TRV_REIN_API void createShapeB4(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                                const AcGeVector3d& yDir, const AcGeVector3d& axis, const AcGeMatrix3d& placement,
                                double scale, const AcGeDoubleArray& legs, const AcGeDoubleArray& angles,
                                bool flag);
// No angles.
TRV_REIN_API void createShape31(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                                const AcGeVector3d& yDir, const AcGeMatrix3d& placement, double scale,
                                const AcGeDoubleArray& legs, bool flag);
// Forms 15 and 16: form 16 (kD3a) rounds the third vertex; any other form builds 15. Built
// about the polyline's normal, then the whole polyline is placed by M; Y is not read.
TRV_REIN_API void createShapeD3(AcDbPolyline& polyline, const AcGePoint3d& origin, const AcGeVector3d& xDir,
                                const AcGeVector3d& yDir, const AcGeMatrix3d& placement, double scale,
                                const AcGeDoubleArray& legs, const AcGeDoubleArray& angles,
                                TRV_CNBEnums::ShapeForm form);
