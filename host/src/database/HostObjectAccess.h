#pragma once
// Opens of resident objects for the host's own work (undo re-reads, id translation,
// cloning, audit). An object that already allows the access (its holder has it open) is
// used as it is; otherwise it is opened for the work and closed again afterwards.
#include "AcDbObject.h"

class HostReadAccess {
 public:
  explicit HostReadAccess(AcDbObject* obj) : m_object(obj) {
    if (obj == nullptr) {
      m_status = Acad::eNullObjectId;
    } else if (!obj->isReadEnabled()) {
      m_status = obj->hostOpen(AcDb::kForRead, true);
      m_opened = m_status == Acad::eOk;
    }
  }
  ~HostReadAccess() {
    if (m_opened) m_object->close();
  }
  HostReadAccess(const HostReadAccess&) = delete;
  HostReadAccess& operator=(const HostReadAccess&) = delete;
  Acad::ErrorStatus status() const { return m_status; }

 private:
  AcDbObject* m_object;
  Acad::ErrorStatus m_status = Acad::eOk;
  bool m_opened = false;
};

// A write open that a locked layer does not refuse: the host restores and repairs entities
// on locked layers too. It is done as for an object being added, which is the one write
// open that skips the layer check.
class HostWriteAccess {
 public:
  explicit HostWriteAccess(AcDbObject* obj) : m_object(obj) {
    if (obj == nullptr) {
      m_status = Acad::eNullObjectId;
    } else if (!obj->isWriteEnabled()) {
      const bool wasNew = obj->isNewObject();
      obj->hostSetNewObject(true);
      m_status = obj->hostOpen(AcDb::kForWrite, true);
      obj->hostSetNewObject(wasNew);
      m_opened = m_status == Acad::eOk;
    }
  }
  ~HostWriteAccess() {
    if (m_opened) m_object->close();
  }
  HostWriteAccess(const HostWriteAccess&) = delete;
  HostWriteAccess& operator=(const HostWriteAccess&) = delete;
  Acad::ErrorStatus status() const { return m_status; }

 private:
  AcDbObject* m_object;
  Acad::ErrorStatus m_status = Acad::eOk;
  bool m_opened = false;
};
