// Extension dictionaries: a dictionary owned by an object, for data other applications keep
// with it.
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObject.h"

// Creating it again while the object has a live one changes nothing.
Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (m_database == nullptr) return Acad::eNotInDatabase;
  assertWriteEnabled();
  const AcDbObject* current = extensionDictionary().hostObject();
  if (current != nullptr && !current->isErased()) return Acad::eOk;
  auto* dictionary = new AcDbDictionary();
  AcDbObjectId id;
  if (Acad::ErrorStatus es = m_database->addAcDbObject(id, dictionary); es != Acad::eOk) {
    delete dictionary;
    return es;
  }
  dictionary->setOwnerId(m_id);
  dictionary->close();
  extras().extensionDictionary = id;
  return Acad::eOk;
}

// Erases the dictionary. One that still has entries stays, and eNotApplicable answers.
Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  assertWriteEnabled();
  if (extensionDictionary().isNull()) return Acad::eOk;
  AcDbDictionary* dictionary = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(dictionary, m_extras->extensionDictionary, AcDb::kForWrite, true);
  if (es == Acad::ePermanentlyErased) {
    m_extras->extensionDictionary.setNull();
    return Acad::eOk;
  }
  if (es != Acad::eOk) return es;
  if (dictionary->numEntries() > 0) {
    dictionary->close();
    return Acad::eNotApplicable;
  }
  es = dictionary->erase();
  dictionary->close();
  if (es == Acad::eOk) m_extras->extensionDictionary.setNull();
  return es;
}
