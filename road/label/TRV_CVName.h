#pragma once
// The data of a road element's name label, for the companion: the name, where and at which
// angle it stands, the text entity that shows it and the element it names. A plain value,
// neither filed nor registered.
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "trv_road_api.h"

class TRV_ROAD_API TRV_CVName {
 public:
  TRV_CVName() = default;
  TRV_CVName(const CString& name, const AcDbObjectId& textId, const AcDbObjectId& elementId);
  virtual ~TRV_CVName();

  const AcDbObjectId& getObjIdText() const { return m_IdText; }
  void setObjIdText(const AcDbObjectId& id) { m_IdText = id; }
  void getName(CString& name) const { name = m_Name; }
  void setName(const CString& name) { m_Name = name; }
  const AcGePoint3d& getPosition() const { return m_Position; }
  void setPosition(const AcGePoint3d& position) { m_Position = position; }
  double getRotation() const { return m_Rotation; }
  void setRotation(double rotation) { m_Rotation = rotation; }
  const AcDbObjectId& getIdAssElem() const { return m_IdAssElem; }
  void setIdAssElem(const AcDbObjectId& id) { m_IdAssElem = id; }

  void setProperties(const CString& name, const AcDbObjectId& textId, const AcDbObjectId& elementId);

  // Writes the text entity's handle in hexadecimal; the buffer needs 17 bytes. A text entity
  // that does not open leaves the empty text (after the assertion box).
  void getNameHandle(char* buffer) const;

 private:
  AcDbObjectId m_IdText;
  CString m_Name;
  AcGePoint3d m_Position;
  // Zero until set, so that a label never carries an undefined angle.
  double m_Rotation = 0.0;
  AcDbObjectId m_IdAssElem;
};
