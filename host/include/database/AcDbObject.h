#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "AcDb.h"
#include "AcDbObjectId.h"
#include "AcRxObject.h"
#include "AdsTypes.h"
#include "WinTypes.h"

class AcDbEntity;
class AcDbAuditInfo;
class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbIdMapping;

// An object of a drawing database. Once added to a database it is resident until the
// database is destroyed: close() ends an open, never the object, and erase() only marks it.
// Every operation below is virtual with a working base, since subclasses call the base.
class HOST_API AcDbObject : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbObject);
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;
  // Objects come from the host's object heap, which hands memory out in large pages.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* block, std::size_t size) noexcept;

  // A copy outside any database, made by the class's pseudo-constructor (the host's
  // symbol-table records directly) and filled through the object's own filing with the copy
  // filer. Null when the class has no pseudo-constructor, makes objects of another type (an
  // unregistered subclass) or the record fails.
  AcRxObject* clone() const override;

  // Identity and ownership. An object outside any database has a null id and no database.
  AcDbObjectId objectId() const { return m_id; }
  AcDbObjectId ownerId() const { return m_ownerId; }
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  AcDbDatabase* database() const { return m_database; }
  AcDbHandle getDbHandle() const;
  // True from the object's addition to a database until it is first closed.
  bool isNewObject() const { return m_newObject; }

  // Open state. An object outside a database counts as open for write.
  Acad::ErrorStatus close();
  Acad::ErrorStatus cancel();
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  // A programming error (HostAbort) when the object is not open as asked. A write assertion
  // with autoUndo records the object for undo; with recordModified it marks it modified.
  void assertReadEnabled() const;
  void assertWriteEnabled(Adesk::Boolean autoUndo = Adesk::kTrue,
                          Adesk::Boolean recordModified = Adesk::kTrue);
  void assertNotifyEnabled() const;
  bool isModified() const { return m_modified; }
  bool isErased() const { return m_erased; }
  virtual bool isAProxy() const { return false; }

  // Calls subErase first; a refusal leaves the object as it was and is answered.
  Acad::ErrorStatus erase(Adesk::Boolean erasing = Adesk::kTrue);
  virtual Acad::ErrorStatus subErase(Adesk::Boolean erasing);
  virtual Acad::ErrorStatus subOpen(AcDb::OpenMode mode);
  virtual Acad::ErrorStatus subClose();
  virtual Acad::ErrorStatus subCancel();
  virtual Acad::ErrorStatus subHandOverTo(AcDbObject* newObject);
  virtual Acad::ErrorStatus subSwapIdWith(AcDbObjectId otherId, Adesk::Boolean swapXdata = Adesk::kFalse,
                                          Adesk::Boolean swapExtDict = Adesk::kFalse);

  // Filing.
  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  virtual Acad::ErrorStatus audit(AcDbAuditInfo* info);
  virtual Acad::ErrorStatus decomposeForSave(AcDb::AcDbDwgVersion version, AcDbObject*& replaceObj,
                                             AcDbObjectId& replaceId, Adesk::Boolean& exchangeXData);
  virtual Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                      Adesk::Boolean isPrimary = Adesk::kTrue) const;
  virtual Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                        Adesk::Boolean isPrimary = Adesk::kTrue) const;
  virtual Acad::ErrorStatus getClassID(CLSID* classId) const;

  // Extended data: the whole chain, or the part of one application (its 1001 group and
  // what follows up to the next 1001). The caller frees the copy with acutRelRb.
  virtual resbuf* xData(const char* appName = nullptr) const;
  // Replaces the data of every application named in the chain; an application with no
  // items after its name loses its data.
  virtual Acad::ErrorStatus setXData(const resbuf* xdata);

  AcDbObjectId extensionDictionary() const { return m_extras ? m_extras->extensionDictionary : AcDbObjectId::kNull; }
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  // Persistent reactors: database objects told of this object's changes. reactors() lists
  // them as tagged entries (acdbIsPersistentReactor, acdbPersistentReactorObjectId).
  virtual void addPersistentReactor(AcDbObjectId reactorId);
  virtual Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
  const AcDbVoidPtrArray* reactors() const;
  virtual void recvPropagateModify(const AcDbObject* subObj);
  virtual void xmitPropagateModify() const;

  // Notifications received as a persistent reactor of another object.
  virtual void cancelled(const AcDbObject* dbObj);
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj);
  virtual void erased(const AcDbObject* dbObj, Adesk::Boolean erasing = Adesk::kTrue);
  virtual void goodbye(const AcDbObject* dbObj);
  virtual void openedForModify(const AcDbObject* dbObj);
  virtual void modified(const AcDbObject* dbObj);
  virtual void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj);
  virtual void modifyUndone(const AcDbObject* dbObj);
  virtual void modifiedXData(const AcDbObject* dbObj);
  virtual void unappended(const AcDbObject* dbObj);
  virtual void reappended(const AcDbObject* dbObj);
  virtual void objectClosed(const AcDbObjectId objId);
  // An entity this object watches was changed in its graphics (told after modified).
  virtual void modifiedGraphics(const AcDbEntity* entity);

  void setAcDbObjectIdsInFlux() { m_idsInFlux = true; }
  bool isAcDbObjectIdsInFlux() const { return m_idsInFlux; }

  // ---- host bookkeeping ----
  // Opens as the database's open functions and transactions do, with their statuses.
  Acad::ErrorStatus hostOpen(AcDb::OpenMode mode, bool openErased);
  // Makes the object resident in a database under the id.
  void hostSetResidence(AcDbDatabase* db, AcDbObjectId id);
  void hostSetNewObject(bool isNew) { m_newObject = isNew; }
  void hostSetErased(bool erased) { m_erased = erased; }
  int hostReadCount() const { return m_readCount; }
  // Tells the persistent reactors that the object was modified (and redrawn, for entities).
  virtual void hostNotifyModified();

 protected:
  // Entities refuse write opens on a locked layer.
  virtual Acad::ErrorStatus hostCheckWriteOpen() const { return Acad::eOk; }
  // Opens each persistent reactor for notify and hands it to the call.
  void forEachPersistentReactor(const std::function<void(AcDbObject*)>& call) const;

 private:
  AcDbObjectId m_id;
  AcDbObjectId m_ownerId;
  AcDbDatabase* m_database = nullptr;
  int m_readCount = 0;
  int m_notifyCount = 0;
  bool m_writeOpen = false;
  bool m_newObject = false;
  bool m_modified = false;
  bool m_erased = false;
  bool m_idsInFlux = false;
  // What few objects have, made when first needed: every object of a drawing pays only the
  // pointer.
  struct Extras {
    AcDbObjectId extensionDictionary;
    resbuf* xdata = nullptr;
    AcDbVoidPtrArray reactors;
  };
  Extras& extras();
  resbuf* xdataChain() const { return m_extras ? m_extras->xdata : nullptr; }
  std::unique_ptr<Extras> m_extras;
};

HOST_API bool acdbIsPersistentReactor(void* reactor);
HOST_API AcDbObjectId acdbPersistentReactorObjectId(void* reactor);

// Opens an object by id. Statuses: 80 erased (without openErased), 81 an id that reaches
// no object, 46 (typed form) another class, 83 already open for write, 82 a write open of
// an object open for read, 86 a write open of an object open for notify, 87 a write open
// of an entity on a locked layer (a new object, open for write since it was added, is not
// refused).
// The C++ class a proxy stands for (AcDbProxyObject::originalClassName, for code that sees a
// proxy only as an object); null for an object that is no proxy.
HOST_API const char* hostProxyOriginalClassName(const AcDbObject* object);

HOST_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id,
                                              AcDb::OpenMode mode, bool openErased = false);

template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
  obj = nullptr;
  AcDbObject* opened = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(opened, id, mode, openErased);
  if (es != Acad::eOk) return es;
  obj = T::cast(opened);
  if (obj == nullptr) {
    opened->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}
