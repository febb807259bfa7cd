#pragma once
// The records of the host's own objects and entities, as the file layer meets them.
//
// ---- The DXF record of an object ----
// dxfOutFields writes an object's subclass data and nothing else. The file writer puts the
// object part around it: 0 <DXF name>, 5 handle, 102 {ACAD_REACTORS / 330 ... / 102 },
// 102 {ACAD_XDICTIONARY / 360 / 102 }, 330 owner, then the items of dxfOutFields, then the
// extended data (hostWriteXDataDxf). AcDbObject::dxfOutFields writes nothing of its own and
// AcDbObject::dxfInFields reads nothing. A file reader hands dxfInFields the items that
// follow the object part and stops before the 1001 group that starts the extended data.
//
// Items hold values whole: a point or vector is one item (code 10 with x, y, z); the file
// writer prints it as 10/20/30, a 2D point (HostDxfItem::dimensions 2) as 10/20 only.
// Doubles are kept exactly and must be printed so that they read back the same. Texts go
// as they are (single-byte code page); the writer escapes control characters as DXF does.
// References are ids (printed as the referenced object's handle).
//
// ---- The common part of an entity (AcDbEntity) ----
//   100 AcDbEntity
//   67  1 when the owner is a paper-space layout block
//   8   layer name ("0" for an entity without layer)
//   6   linetype name, when not ByLayer
//   62  colour index, when not ByLayer (256)
//   370 lineweight, when not ByLayer (-1)
//   48  linetype scale, when not 1
//   60  1 when invisible
// The part ends at the next 100 group. Groups the reader does not know in it (410, 347,
// 420, 430, 440, 390, 284, and the proxy graphics 92/310 that the writer adds for custom
// entities before the next 100 group) are passed over. Names resolve in the entity's
// database, or the working one for an entity outside any: a missing layer is created with
// default properties; a missing linetype leaves ByLayer. Absent groups give their defaults,
// so a reader run on a live entity replaces every property.
//
// ---- Host entities (after the AcDbEntity part) ----
// Angles are radians in memory and degrees in the groups marked (deg). OCS marks points in
// the object coordinate system of the entity's normal (the arbitrary-axis rule); a normal
// of exactly (0,0,1) leaves them as they are. 210 is written unless the normal is (0,0,1)
// and the filer leaves out default values. 39 thickness only when non-zero.
//   LWPOLYLINE AcDbPolyline      100 AcDbPolyline, 90 count, 70 flags (1 closed, 128
//                                plinegen), 43 constant width, 38 elevation (non-zero),
//                                39, then per vertex 10 (2D), 40/41 widths when the vertex
//                                has its own (>= 0), 42 bulge when non-zero; 210.
//   POLYLINE   AcDb2dPolyline    100 AcDb2dPolyline, 66 1, 10 (0,0,elevation), 39, 70 flags
//                                (1 closed, 2 curve-fit, 4 spline-fit), 40/41 default
//                                widths, 75 curve type (5 quadratic, 6 cubic), 210. The
//                                vertices follow as VERTEX records and a SEQEND: see
//                                HostDxfSubEntities.h.
//     VERTEX                     100 AcDbEntity, 8 layer, 100 AcDbVertex, 100 AcDb2dVertex,
//                                10 (x, y, elevation; OCS), 40/41 when the vertex has its
//                                own widths, 42 bulge when non-zero, 70 0.
//     SEQEND                     100 AcDbEntity, 8 layer.
//   LINE       AcDbLine          100 AcDbLine, 39, 10 start, 11 end, 210.
//   CIRCLE     AcDbCircle        100 AcDbCircle, 39, 10 centre (OCS), 40 radius, 210.
//   ARC        AcDbArc           100 AcDbCircle, 39, 10 (OCS), 40, 210, 100 AcDbArc,
//                                50 start (deg), 51 end (deg).
//   TEXT       AcDbText          100 AcDbText, 39, 10 position (OCS), 40 height, 1 text,
//                                50 rotation (deg), 41 width factor, 51 oblique (deg),
//                                7 style, 72 horizontal mode, 11 alignment point (OCS;
//                                only for other than left/baseline), 210, 100 AcDbText,
//                                73 vertical mode.
//   ATTDEF     AcDbAttributeDefinition  the first AcDbText part as TEXT, then
//                                100 AcDbAttributeDefinition, 3 prompt, 2 tag, 70 flags (0),
//                                73 field length (0), 74 vertical mode.
//   MTEXT      AcDbMText         100 AcDbMText, 10 location, 40 height, 41 width,
//                                71 attachment, 72 flow direction, 3 ... 1 contents (250
//                                byte pieces in 3 groups, the rest in the 1 group), 7 style,
//                                210, 11 direction. Read: 50 (deg) stands in for a missing 11.
//   HATCH      AcDbHatch         100 AcDbHatch, 10 (0,0,elevation), 210, 2 pattern name,
//                                70 solid fill, 71 associative, 91 loop count; per loop
//                                92 loop type, then polyline loops: 72 has bulges, 73 1,
//                                93 count, 10 (2D) and 42 (when any bulge) per vertex;
//                                edge loops: 93 count, per edge 72 type and
//                                  1 line 10 11 | 2 arc 10 40 50 51 (deg) 73 ccw |
//                                  3 ellipse 10 11 (major axis) 40 (minor/major) 50 51
//                                  (angles from the major axis, deg; in memory the ellipse
//                                  parameters) 73 ccw | 4 spline 94 1 73 0 74 0 95 96
//                                  40... 10... (the fit points as a degree-1 spline);
//                                then 97 count and 330 per boundary object; 75 style,
//                                76 pattern type, for non-solid fills 52 angle (deg),
//                                41 scale, 77 0, 78 0; 98 0. Clockwise arcs and ellipses
//                                (73 0) carry their angles mirrored, as DXF keeps them.
//                                Read: a spline edge takes its fit points (97/11) when it
//                                has them, else its control points. Pattern angle and scale
//                                of solid fills are not written and read back as 0 and 1.
//   SPLINE     AcDbSpline        100 AcDbSpline, 70 flags (1 closed, 2 periodic, 4
//                                rational), 71 degree, 72/73/74 knot, control and fit point
//                                counts, 42 knot, 43 control point, 44 fit tolerance,
//                                12/13 fit tangents when non-zero, 40 knots, 41 weights (of
//                                rational splines), 10 control points, 11 fit points. The
//                                host spline has no normal: no 210. A null spline (neither
//                                kind of point) is written too, but independent readers
//                                drop it.
//   REGION     AcDbRegion        100 AcDbModelerGeometry, 70 1, then the body as ACIS text
//                                (version 700) in 1 groups, a line per group, pieces of
//                                more than 255 bytes continued in 3 groups, encoded as DXF
//                                keeps it: a planar face on the outline (plane surface,
//                                straight edges). Read: the outline is the loop of the
//                                first face; a body the host cannot hold (curved edges,
//                                several faces or loops) answers eMakeMeProxy.
//   INSERT     AcDbBlockReference 100 AcDbBlockReference, 2 block name, 10 position (OCS),
//                                41/42/43 scale factors, 50 rotation (deg), 210. An unknown
//                                block name answers eKeyNotFound: the block table records
//                                must exist before the entities that insert them are read.
//   INSERT     AcDbMInsertBlock  100 AcDbMInsertBlock and the groups of AcDbBlockReference, with
//                                70 columns, 71 rows, 44 column and 45 row spacing before 210.
//   VIEWPORT   AcDbViewport      100 AcDbViewport, 10 centre, 40 width, 41 height, 68 status (0 when
//                                off, else the stacking order: the number, 1 where none is given),
//                                69 number, 12 view centre (2D), 13 snap base, 14 snap and
//                                15 grid spacing, 16 view direction, 17 view target,
//                                42 lens length, 43/44 clip planes, 45 view height, 50 snap
//                                angle, 51 twist (deg), 72 circle zoom, 90 status (1
//                                perspective, 0x10000 non-rectangular clipping), 340 clip
//                                entity (when set), 281 0, 71 1, 74 0, 110/111/112 UCS
//                                origin and axes, 79 0.
//   RAY        AcDbRay           100 AcDbRay, 10 base point, 11 unit direction.
//   XLINE      AcDbXline         100 AcDbXline, 10 base point, 11 unit direction.
//   POINT      AcDbPoint         100 AcDbPoint, 10 position, 39, 210, 50 ECS rotation (deg).
//   SOLID      AcDbSolid         100 AcDbTrace, 10 11 12 13 corners (OCS), 39, 210.
// Readers look the codes of the host's own parts up (a module's records read by position),
// pass over groups they do not know and stop at the next 100 group. A missing subclass
// marker, a value of the wrong kind, a bad count or a value out of range answers
// eBadDxfSequence (52) with the filer's error set. Text style names resolve in the same
// database; a missing or unknown style gives the drawing's "Standard" (the null id without
// one), and a text without a style is written with "Standard".
//
// ---- The DWG records ----
// AcDbObject: owner (soft pointer), Int32 count of persistent reactors and one soft pointer
// each, the extension dictionary (hard ownership), Int32 count of extended-data items and
// per item its Int16 group code and its value by the group's kind (string, Point3d,
// Double, Int16, Int32 or binary chunk). The copy filer (a clone() into a new object)
// carries the extended data only: a copy has no owner, no extension dictionary and no
// reactors of its own yet. Every other filer type carries all of it.
// AcDbEntity: layer and linetype (hard pointers), UInt16 colour index, Double linetype
// scale, Int16 lineweight, Int16 visibility, for every filer type.
// The entities follow with their own data in the order of their members (see each
// *_filing.cpp). Readers check every count (not negative, below 16777216 and within the
// items left) and every enumeration, answer eDwgObjectImproperlyRead (67) for a damaged
// record and leave a live object as it was when its part fails; when they succeed they
// replace what they read (vertices, loops, reactors, extended data), never append.
#include <string>
#include <vector>

#include "AcCmColor.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "HostApi.h"
#include "HostDxfItemFiler.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;

// ---- For the file layer ----

// Writes the object's extended data as DXF items (1001 application name, then 1000-1071
// groups), after its record. The object is read while the call lasts (an object the
// writer holds closed is opened for read and closed again).
HOST_API Acad::ErrorStatus hostWriteXDataDxf(const AcDbObject* object, AcDbDxfFiler* filer);
// Replaces the object's extended data by the items (a file reader collects the groups from
// the first 1001 to the end of the object). The first item must be a 1001 group and every
// item a group of 1000-1071 with a value of its kind; otherwise eBadDxfSequence, the object
// keeps its data and fault (when given) names the first item that is not extended data
// ("group 1070 holds 70000"). The object must be writable (new, or open for write).
HOST_API Acad::ErrorStatus hostReadXDataDxf(AcDbObject* object, const std::vector<HostDxfItem>& items,
                                            std::string* fault = nullptr);

// ---- Shared by the host's records ----
namespace host::filing {

// Counts above this are damaged records.
constexpr Adesk::Int32 kMaxCount = 16777216;

// Sets eDwgObjectImproperlyRead as the filer status and answers it.
HOST_API Acad::ErrorStatus badDwgRecord(AcDbDwgFiler* filer);
// False only when the host's item filer has read the record's last item: a record written
// before its class gained trailing items ends there, and keeps their defaults.
HOST_API bool recordHasMoreItems(const AcDbDwgFiler* filer);
// Reads a count written as Int32: false (and the filer status 67) unless it is from 0 up
// to kMaxCount and, on the host's item filer, at most the items left divided by the items
// each element takes.
HOST_API bool readDwgCount(AcDbDwgFiler* filer, Adesk::Int32& count, int itemsPerElement);
// A colour in a DWG record: its index as UInt16, or 258 and the RGB value as UInt32 for a
// true colour (index records read as before). readColor is false for any other value.
HOST_API void writeColor(AcDbDwgFiler* filer, const AcCmColor& color);
HOST_API bool readColor(AcDbDwgFiler* filer, AcCmColor& color);
// A unit normal; false for a zero or non-finite vector.
HOST_API bool usableNormal(const AcGeVector3d& normal);

// Sets eBadDxfSequence with a message naming the group and answers it.
HOST_API Acad::ErrorStatus badDxfRecord(AcDbDxfFiler* filer, int code);
// Consumes the subclass marker or answers eBadDxfSequence (with the filer's error set).
HOST_API Acad::ErrorStatus expectSubclass(AcDbDxfFiler* filer, const char* name);
// The next item of the current subclass part: false at the next 100 group (pushed back,
// unread), at the end of the items, at an embedded object (101), whose groups up to the next
// 100 group it passes over, or when reading fails (status then not eOk).
HOST_API bool nextItem(AcDbDxfFiler* filer, resbuf& item, Acad::ErrorStatus& status);
// Values by kind; false when the item's group does not carry that kind.
HOST_API bool takeReal(const resbuf& item, double& value);
// A 16-bit group gives its low 16 bits, sign-extended; a wider value cut so is told of the
// record being read (HostReadNotices::tellLowBitsTakenInRecord).
HOST_API bool takeInt(const resbuf& item, Adesk::Int32& value);
// False for an integer item of a 16-bit group whose whole value (rlong) is beyond 16 bits.
HOST_API bool fitsItsGroup(const resbuf& item);
// Whether the object is of a class an application registered. The host's part of such a
// record was written by the host's own writer, so a 16-bit group beyond 16 bits is damage
// there; the host's own entities take such a value as the file layer keeps it.
HOST_API bool isCustomObject(const AcDbObject* object);
HOST_API bool takePoint(const resbuf& item, AcGePoint3d& value);
HOST_API bool takeVector(const resbuf& item, AcGeVector3d& value);
HOST_API bool takeText(const resbuf& item, std::string& value);
HOST_API bool takeId(const resbuf& item, AcDbObjectId& value);

// 210 unless the normal is (0,0,1) and the filer leaves out default values.
HOST_API Acad::ErrorStatus writeNormal(AcDbDxfFiler* filer, const AcGeVector3d& normal);
// World <-> object coordinates of a normal; exact for the normal (0,0,1).
HOST_API AcGePoint3d worldToObject(const AcGePoint3d& point, const AcGeVector3d& normal);
HOST_API AcGePoint3d objectToWorld(const AcGePoint3d& point, const AcGeVector3d& normal);
HOST_API double toDegrees(double radians);
HOST_API double toRadians(double degrees);

// The database an object's names resolve in: its own, or the working one.
HOST_API AcDbDatabase* namesDatabase(const AcDbObject* object);
// The name of a symbol table record; "" when the id reaches none.
HOST_API std::string recordName(AcDbObjectId id);
// The live record of the name in the table; the null id when there is none.
HOST_API AcDbObjectId findRecord(AcDbObjectId tableId, const std::string& name);

// The "AcDbCircle" part that circles and arcs share: thickness, centre (object
// coordinates in the file, world in memory), radius and normal.
struct DxfCirclePart {
  AcGePoint3d center;
  double radius = 0.0;
  double thickness = 0.0;
  AcGeVector3d normal{0.0, 0.0, 1.0};
};
HOST_API Acad::ErrorStatus writeCirclePart(AcDbDxfFiler* filer, const DxfCirclePart& part);
// Reads the part after its subclass marker; the values are set only when it reads whole.
HOST_API Acad::ErrorStatus readCirclePart(AcDbDxfFiler* filer, DxfCirclePart& part);

}  // namespace host::filing
