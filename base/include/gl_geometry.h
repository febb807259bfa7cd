#pragma once
// The geometry library: plain arrays of doubles, C linkage, exported for the modules and
// the companion applications.
//
// Points and vectors are double[3]. Matrices are double[4][4], row-major, applied to
// column vectors (translation in the last column). Results are 1 for success or true and
// 0 for failure or false unless a function says otherwise. An output array may be the
// same as an input array only where a function says so.
//
// A line record is double[12]: start (0-2), end (3-5), unit direction (6-8, zero when the
// points coincide; gl_line) and the coefficients a, b, c of a·x + b·y + c = 0 in XY (9-11;
// gl_line_coef). A segment is the first six elements of a line record. Every `line`
// parameter below is such a record; the intersections read only its coefficients.
//
// A circle record is double[11]: centre (0-2), radius (3, negative for a clockwise arc),
// start (4-6), end (7-9), included angle (10). The intersections read only the centre's x
// and y and the radius.
//
// A conic is double[6]: A, B, C, D, E, F of A·x² + B·x·y + C·y² + D·x + E·y + F = 0.
// Intersection output is double[2][3]: both points are cleared first; z stays 0.
#include "gl_tolerances.h"
#include "trv_base_api.h"

extern "C" {

// ---- vectors ----
TRV_BASE_API void gl_vec_add(double out[3], const double a[3], const double b[3]);
TRV_BASE_API void gl_vec_sub(double out[3], const double a[3], const double b[3]);
// out = s · v; returns out.
TRV_BASE_API double* gl_vec_scal(double out[3], double s, const double v[3]);
TRV_BASE_API double gl_vec_dot(const double a[3], const double b[3]);
TRV_BASE_API double gl_vec_sqabs(const double v[3]);
// The length; 0.0 when the squared length is not above 1e-15.
TRV_BASE_API double gl_vec_abs(const double v[3]);
// 0 (nothing written) when out is a or b.
TRV_BASE_API int gl_vec_cross(double out[3], const double a[3], const double b[3]);
// 0 (out unchanged) when |v| is not above 1e-13; out may be v.
TRV_BASE_API int gl_vec_unit(double out[3], const double v[3]);
TRV_BASE_API int gl_vec_eqv(const double a[3], const double b[3]);
// Signed angle from a to b in (−π, π], positive when a × b points to the side of ref.
// Returns 0, with the unsigned angle, when a × b is exactly perpendicular to ref.
TRV_BASE_API int gl_vec_ang(double* angle, const double a[3], const double b[3],
                            const double ref[3]);

// ---- angles ----
// a reduced to [0, 2π).
TRV_BASE_API double gl_fixang(double a);
// The angle of a rotation about Z.
TRV_BASE_API double gl_ang_txf2d(const double M[4][4]);

// ---- matrices ----
TRV_BASE_API void gl_mat_ident(double M[4][4]);
TRV_BASE_API void gl_mat_trans(double M[4][4], double tx, double ty, double tz);
TRV_BASE_API void gl_mat_rotx(double M[4][4], double a);
TRV_BASE_API void gl_mat_roty(double M[4][4], double a);
TRV_BASE_API void gl_mat_rotz(double M[4][4], double a);
TRV_BASE_API void gl_mat_scal(double out[4][4], double s, const double M[4][4]);
// out = A · B; returns 4.
TRV_BASE_API int gl_matXmat(double out[4][4], const double A[4][4], const double B[4][4]);
// out = M · v, with the translation when direction is 0 (a point), without it otherwise
// (a vector); out may be v.
TRV_BASE_API void gl_mat_multi(double out[3], const double v[3], const double M[4][4],
                               int direction);
// Overwrites M with its LU decomposition; 0.0 when that fails.
TRV_BASE_API double gl_mat_det(double M[4][4]);
// 0 when M has a zero row; M stays as it was.
TRV_BASE_API int gl_mat_inv(double out[4][4], const double M[4][4]);
// Crout's LU decomposition in place with partial pivoting; d receives the sign of the row
// permutation. 0 (M unchanged) when a row is all zero; a zero pivot becomes 1e-20.
TRV_BASE_API int gl_ludcmp(double M[4][4], int indx[4], double* d);
// Solves with a decomposition of gl_ludcmp; b receives the solution.
TRV_BASE_API void gl_lubksb(const double M[4][4], const int indx[4], double b[4]);
// The rotation by a about the line through p parallel to Z; returns 4.
TRV_BASE_API int gl_txf_rotpt(double out[4][4], const double p[3], double a);

// ---- coordinate systems ----
// The X axis of the object coordinate system of normal n (arbitrary-axis algorithm).
TRV_BASE_API int gl_arbaxis(double out[3], const double n[3]);
// Object-to-world matrix of normal n: the axes as columns, n as given.
TRV_BASE_API int gl_ac2wc(double M[4][4], const double n[3]);
// World-to-object matrix of normal n: the transpose of gl_ac2wc's.
TRV_BASE_API int gl_wc2ac(double M[4][4], const double n[3]);

// ---- lines and planes ----
// Elements 0 to 8 of the line record; returns 1.
TRV_BASE_API int gl_line(double line[12], const double p1[3], const double p2[3]);
// Elements 9 to 11; 0 when p1 and p2 coincide in XY (c then not set).
TRV_BASE_API int gl_line_coef(double line[12], const double p1[3], const double p2[3]);
TRV_BASE_API double gl_dpp(const double p[3], const double q[3]);
// Distance of p from the infinite line through the record's start along its direction.
TRV_BASE_API double gl_dpl(const double p[3], const double line[12]);
// n = unit(u × v).
TRV_BASE_API int gl_pln_vec(double n[3], const double u[3], const double v[3]);
// Unit normal of the plane through a, b, c.
TRV_BASE_API int gl_pln_pts(double n[3], const double a[3], const double b[3], const double c[3]);
// n = (b − a) × (c − a), not normalised.
TRV_BASE_API int gl_pts_cross(double n[3], const double a[3], const double b[3],
                              const double c[3]);
// Projection of p onto the plane through a, b, c.
TRV_BASE_API int gl_pt_pq2pln(double out[3], const double p[3], const double a[3],
                              const double b[3], const double c[3]);
TRV_BASE_API int gl_dist_ptpln(double* dist, const double p[3], const double a[3],
                               const double b[3], const double c[3]);
// Foot of the perpendicular from p on the line through start and end, in XY; 0 (out
// unchanged) when start and end coincide in XY.
TRV_BASE_API int gl_pt_pq2l2d(double out[3], const double p[3], const double line[12]);
// Foot of the perpendicular in space; start itself when start and end coincide.
TRV_BASE_API int gl_pt_pq2l3d(double out[3], const double p[3], const double line[12]);
// 1 when p lies on the closed segment.
TRV_BASE_API int gl_ptseg(const double seg[6], const double p[3]);
// Nearest point of the segment to p; returns 1.
TRV_BASE_API int gl_pt_nstpl(double out[3], const double p[3], const double seg[6]);

// ---- circles, conics and intersections in XY ----
// The point of the circle at angle, with the radius as stored.
TRV_BASE_API void gl_pt_oncirc(double out[3], const double circle[11], double angle);
// Circle record of the arc from p1 to p2 with that bulge in the plane of normal n; a
// positive bulge runs counter-clockwise about n. 0 (record unchanged) for a zero bulge
// between distinct points.
TRV_BASE_API int gl_bul2cir(double circle[11], const double p1[3], const double p2[3],
                            double bulge, const double n[3]);
// Conic of the circle of radius circle[3] in the XY plane of the system that M maps into,
// seen along Z. 0 (conic unchanged) when that plane is parallel to Z (M[2][2] = 0).
TRV_BASE_API int gl_cir2eli(double conic[6], const double M[4][4], const double circle[11]);
// 0 when the lines are parallel.
TRV_BASE_API int gl_intll_coef(double out[3], const double line1[12], const double line2[12]);
// Number of points, 0 to 2. Raises the abort exception when the line's a and b are both
// near 0.
TRV_BASE_API int gl_intlc_pln(double out[2][3], const double line[12], const double circle[11]);
// Number of points, 0 to 2.
TRV_BASE_API int gl_int_lco(double out[2][3], const double line[12], const double conic[6]);
// Number of points, 0 to 2; −1 (output untouched) for concentric circles.
TRV_BASE_API int gl_intcc_pln(double out[2][3], const double circle1[11],
                              const double circle2[11]);

}  // extern "C"
