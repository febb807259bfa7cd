/*
 * Places a block in the drawing by a block id, a position, three scale factors, a rotation and a
 * normal. blockTransform joins these into one matrix and setBlockTransform splits such a matrix
 * back into them, so transformBy is a round trip through both. Extents use the same matrix to
 * place the block's entities, and a nested reference re-enters getGeomExtents with its own
 * placement. Where input can be refused, that is settled before beginChange, so a refused call
 * leaves the reference as it was.
 */
#include "AcDbBlockReference.h"

#include <cmath>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbSymbolTableRecord.h"
#include "AcRxClass.h"
#include "EntitySupport.h"
#include "HostCurveMath.h"

HOST_RX_DEFINE_MEMBERS(AcDbBlockReference)

namespace {

// Tells the block table records which block a reference inserts.
AcDbObjectId insertedBlock(const AcDbEntity* entity) {
  const AcDbBlockReference* reference = AcDbBlockReference::cast(entity);
  return reference != nullptr ? reference->blockTableRecord() : AcDbObjectId::kNull;
}
// Initialising this constant is what registers insertedBlock; nothing in this file reads the
// stored result.
const HostBlockReferenceTarget g_previousTarget = hostSetBlockReferenceTarget(&insertedBlock);

// Blocks inserting themselves (directly or not) stop here.
constexpr int kMaxNesting = 32;
// One count per thread, shared by the references nested in one another, so extents taken on two
// threads do not use up each other's levels.
thread_local int g_extentsDepth = 0;

}  // namespace

AcDbBlockReference::AcDbBlockReference() = default;
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_block(blockTableRecord), m_position(position) {}
AcDbBlockReference::~AcDbBlockReference() = default;

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  host::entities::beginChange(this);
  m_block = block;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  host::entities::beginChange(this);
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeVector3d& scale) {
  // A zero factor would make blockTransform singular, and setBlockTransform refuses an axis of no
  // length, so transformBy would then fail. Negative factors pass and mirror the block.
  if (scale.x == 0.0 || scale.y == 0.0 || scale.z == 0.0) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_scale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double rotation) {
  host::entities::beginChange(this);
  m_rotation = rotation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  AcGeVector3d unit;
  if (!host::entities::unitNormal(normal, unit)) return Acad::eInvalidInput;
  host::entities::beginChange(this);
  m_normal = unit;
  return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::blockBasePoint() const {
  // An id that leads to no block table record counts as a base point at the origin, so
  // blockTransform still works without its block.
  const auto* record = AcDbBlockTableRecord::cast(m_block.hostObject());
  return record != nullptr ? record->origin() : AcGePoint3d::kOrigin;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGeMatrix3d scale;
  scale.entry[0][0] = m_scale.x;
  scale.entry[1][1] = m_scale.y;
  scale.entry[2][2] = m_scale.z;
  // The factors apply from right to left: base point to origin, scale, turn, tilt into the plane,
  // move. With base (1,0,0), scale 2, rotation 90 degrees, normal Z and position (10,0,0), block
  // point (3,0,0) goes to (2,0,0), (4,0,0), (0,4,0) and ends at (10,4,0).
  return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale *
         AcGeMatrix3d::translation(-blockBasePoint().asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  const AcGeVector3d x = xform * AcGeVector3d::kXAxis, y = xform * AcGeVector3d::kYAxis,
                     z = xform * AcGeVector3d::kZAxis;
  const double lx = x.length(), ly = y.length(), lz = z.length();
  // Written as negated comparisons so that a NaN length is refused too.
  if (!(lx > 0.0) || !(ly > 0.0) || !(lz > 0.0)) return Acad::eInvalidInput;
  constexpr double kTol = 1e-9;
  // Sheared axes cannot be held as scales and a rotation. The tolerance grows with the lengths, so
  // the test is on the angle: two axes 1000 long may have a dot product up to 0.001.
  if (std::fabs(x.dotProduct(y)) > kTol * lx * ly || std::fabs(y.dotProduct(z)) > kTol * ly * lz ||
      std::fabs(z.dotProduct(x)) > kTol * lz * lx)
    return Acad::eInvalidInput;
  // A reflection is kept as a negative x scale.
  const double sx = xform.det() < 0.0 ? -lx : lx;
  const AcGeVector3d normal = z / lz;
  const AcGeVector3d direction = x / sx;
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
  const AcGeVector3d inPlane = toPlane * direction;
  // The position is where the base point lands, not the matrix's own translation: with base
  // (1,0,0), a plain move by (5,0,0) gives (6,0,0).
  const AcGePoint3d position = xform * blockBasePoint();
  host::entities::beginChange(this);
  m_scale.set(sx, ly, lz);
  m_normal = normal;
  m_rotation = std::atan2(inPlane.y, inPlane.x);
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
  const auto* record = AcDbBlockTableRecord::cast(m_block.hostObject());
  if (record == nullptr || g_extentsDepth >= kMaxNesting) return Acad::eInvalidExtents;
  // Up to the matching decrement the loop is left early by continue alone; a return added in
  // between would have to lower the count first.
  ++g_extentsDepth;
  const AcGeMatrix3d placement = blockTransform();
  AcDbExtents box;
  for (const AcDbObjectId& id : record->hostEntityIds()) {
    const AcDbEntity* entity = AcDbEntity::cast(id.hostObject());
    if (entity == nullptr || entity->isErased()) continue;
    AcDbExtents part;
    AcDbEntity* copy = nullptr;
    // The placed copy gives tight boxes of arcs and texts; otherwise the placed box.
    if (entity->getTransformedCopy(placement, copy) == Acad::eOk && copy != nullptr) {
      const std::unique_ptr<AcDbEntity> owned(copy);
      if (copy->getGeomExtents(part) != Acad::eOk) continue;
    } else {
      if (entity->getGeomExtents(part) != Acad::eOk) continue;
      // A box turned as a box grows: the 2 by 2 box of a circle of radius 1 needs about 2.83 by
      // 2.83 after 45 degrees.
      part.transformBy(placement);
    }
    if (!part.isEmpty()) box.addExt(part);
  }
  --g_extentsDepth;
  if (box.isEmpty()) return Acad::eInvalidExtents;
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  // Fails with eInvalidInput when the combined matrix shears, as when a reference turned by 45
  // degrees is stretched along world X.
  return setBlockTransform(xform * blockTransform());
}

void AcDbBlockReference::list() const {
  AcDbEntity::list();
  using namespace host::entities;
  const auto* record = AcDbBlockTableRecord::cast(m_block.hostObject());
  listText("Block Name", record != nullptr ? record->hostName().c_str() : "");
  listPoint("at point", m_position);
  listValue("X scale factor", m_scale.x);
  listValue("Y scale factor", m_scale.y);
  listValue("Z scale factor", m_scale.z);
  listValue("rotation angle", m_rotation * 180.0 / host::curve::kPi);
  if (!m_normal.isEqualTo(AcGeVector3d::kZAxis)) listVector("normal", m_normal);
  // The attributes are kept as the file held them, not modelled: their tags and values show here.
  if (const AcDbDatabase* db = database()) {
    for (const AcDbDatabase::HostKeptAttribute& attribute : db->hostKeptAttributes(objectId().handle())) {
      listText("Attribute tag", attribute.tag.c_str());
      listText("value", attribute.value.c_str());
    }
  }
}
