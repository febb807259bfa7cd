/*
 * Fills a label value from a name, a text entity and an element, and reads the text entity's
 * handle by opening it briefly.
 */
#include "TRV_CVName.h"

#include "AcDbEntity.h"
#include "trv_objectopen.h"

TRV_CVName::TRV_CVName(const CString& name, const AcDbObjectId& textId, const AcDbObjectId& elementId)
    : m_IdText(textId), m_Name(name), m_IdAssElem(elementId) {}

TRV_CVName::~TRV_CVName() = default;

// Position and rotation keep their values.
void TRV_CVName::setProperties(const CString& name, const AcDbObjectId& textId, const AcDbObjectId& elementId) {
  m_Name = name;
  m_IdText = textId;
  m_IdAssElem = elementId;
}

void TRV_CVName::getNameHandle(char* buffer) const {
  // Emptied first, so the early return still leaves a terminated string.
  buffer[0] = '\0';
  const TRV_COpenedObject<AcDbEntity> text(m_IdText, AcDb::kForRead, true, 0, 1);
  if (text.get() == nullptr) return;
  text->getDbHandle().getIntoAsciiBuffer(buffer);
}
