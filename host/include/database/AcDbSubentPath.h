#pragma once
#include "AcDb.h"
#include "AcDbObjectId.h"
#include "HostApi.h"

// A part of an entity (edge, vertex) by type and index.
class HOST_API AcDbSubentId {
 public:
  AcDbSubentId() = default;
  AcDbSubentId(AcDb::SubentType type, Adesk::Int32 index) : m_type(type), m_index(index) {}
  AcDb::SubentType type() const { return m_type; }
  Adesk::Int32 index() const { return m_index; }
  void setType(AcDb::SubentType type) { m_type = type; }
  void setIndex(Adesk::Int32 index) { m_index = index; }
  bool operator==(const AcDbSubentId& o) const { return m_type == o.m_type && m_index == o.m_index; }

 private:
  AcDb::SubentType m_type = AcDb::kNullSubentType;
  Adesk::Int32 m_index = 0;
};

// The path from the outermost insert down to an entity, and the part of it.
class HOST_API AcDbFullSubentPath {
 public:
  AcDbFullSubentPath() = default;
  AcDbFullSubentPath(AcDbObjectId entityId, const AcDbSubentId& subentId)
      : m_subentId(subentId) {
    m_objectIds.append(entityId);
  }
  AcDbFullSubentPath(AcDbObjectId entityId, AcDb::SubentType type, Adesk::Int32 index)
      : AcDbFullSubentPath(entityId, AcDbSubentId(type, index)) {}
  AcDbObjectIdArray& objectIds() { return m_objectIds; }
  const AcDbObjectIdArray& objectIds() const { return m_objectIds; }
  AcDbSubentId& subentId() { return m_subentId; }
  const AcDbSubentId& subentId() const { return m_subentId; }

 private:
  AcDbObjectIdArray m_objectIds;
  AcDbSubentId m_subentId;
};
