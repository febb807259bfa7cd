/*
 * Keeps the open state, erased state, extended data and persistent reactors of a database object.
 * An object without a database counts as open for everything; once hostSetResidence gives it one,
 * acdbOpenAcDbObject goes through hostOpen, which grants one writer or several readers, and close
 * or cancel gives the open back. assertWriteEnabled records undo and sets a modified flag, which
 * close and downgradeOpen turn into modified() calls on the reactors. Extended data and reactors
 * share an Extras block that is allocated when first needed.
 */
#include "AcDbObject.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostObjectHeap.h"
#include "HostResbuf.h"

HOST_RX_DEFINE_MEMBERS(AcDbObject)

namespace {

// Persistent reactors stand in the reactor list as odd numbers, so that they are told
// apart from transient reactor pointers.
void* tagReactor(AcDbObjectId id) {
  // The id goes through 32 unsigned bits so that a negative value is not sign-extended into the
  // upper half of a wider pointer. Id 5 becomes 5 * 2 + 1 = 11, and acdbPersistentReactorObjectId
  // shifts 11 right by one to get 5 back.
  return reinterpret_cast<void*>((static_cast<std::uintptr_t>(static_cast<std::uint32_t>(id.asOldId())) << 1) | 1u);
}

}  // namespace

bool acdbIsPersistentReactor(void* reactor) {
  return (reinterpret_cast<std::uintptr_t>(reactor) & 1u) != 0;
}

AcDbObjectId acdbPersistentReactorObjectId(void* reactor) {
  if (!acdbIsPersistentReactor(reactor)) return AcDbObjectId::kNull;
  return AcDbObjectId::fromSerial(
      static_cast<Adesk::Int32>(reinterpret_cast<std::uintptr_t>(reactor) >> 1));
}

AcDbObject::AcDbObject() = default;

void* AcDbObject::operator new(std::size_t size) { return HostObjectHeap::allocateObject(size); }
void AcDbObject::operator delete(void* block, std::size_t size) noexcept { HostObjectHeap::releaseObject(block, size); }

AcDbObject::~AcDbObject() {
  // The chain is a raw pointer, released here while Extras still exists; the Extras block itself
  // goes with its unique_ptr.
  if (m_extras) acutRelRb(m_extras->xdata);
}

AcDbObject::Extras& AcDbObject::extras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

const AcDbVoidPtrArray* AcDbObject::reactors() const {
  // Objects without extras share this empty list, so callers never get a null pointer and reading
  // allocates nothing.
  static const AcDbVoidPtrArray kNone;
  return m_extras ? &m_extras->reactors : &kNone;
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  m_ownerId = ownerId;
  return Acad::eOk;
}

AcDbHandle AcDbObject::getDbHandle() const { return m_id.handle(); }

// ---- open state ----

Acad::ErrorStatus AcDbObject::hostOpen(AcDb::OpenMode mode, bool openErased) {
  if (m_erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      if (m_writeOpen) return Acad::eWasOpenForWrite;
      // subOpen may refuse. It is asked before the count changes, so a refusal leaves nothing for
      // the caller to close.
      if (Acad::ErrorStatus es = subOpen(mode); es != Acad::eOk) return es;
      ++m_readCount;
      return Acad::eOk;
    case AcDb::kForWrite:
      if (m_writeOpen) return Acad::eWasOpenForWrite;
      if (m_readCount > 0) return Acad::eWasOpenForRead;
      if (m_notifyCount > 0) return Acad::eWasOpenForNotify;
      // A new object is opened for write as it is added: an entity may arrive on a locked layer.
      if (!m_newObject) {
        if (Acad::ErrorStatus es = hostCheckWriteOpen(); es != Acad::eOk) return es;
      }
      if (Acad::ErrorStatus es = subOpen(mode); es != Acad::eOk) return es;
      m_writeOpen = true;
      return Acad::eOk;
    case AcDb::kForNotify:
      // Notification is granted beside a read or write open, so a reactor that is itself in use
      // can still be told of events. An outstanding notify open does block a later open for write.
      ++m_notifyCount;
      return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbObject::close() {
  if (m_database == nullptr) return Acad::eOk;
  if (m_writeOpen) {
    subClose();
    // The write state ends before the reactors are told, so a reactor may open this object again
    // from its modified() call.
    m_writeOpen = false;
    m_newObject = false;
    if (m_modified) {
      // Cleared before the call, so that a nested open and close does not announce the same change
      // twice.
      m_modified = false;
      hostNotifyModified();
    }
    return Acad::eOk;
  }
  if (m_readCount > 0) {
    subClose();
    --m_readCount;
    m_newObject = false;
    return Acad::eOk;
  }
  if (m_notifyCount > 0) {
    --m_notifyCount;
    return Acad::eOk;
  }
  return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbObject::cancel() {
  if (m_database == nullptr) return Acad::eOk;
  subCancel();
  if (m_writeOpen) {
    m_writeOpen = false;
    // Dropping the flag means a cancelled write open sends no modified() to the reactors.
    m_modified = false;
  } else if (m_readCount > 0) {
    --m_readCount;
  } else if (m_notifyCount > 0) {
    --m_notifyCount;
  } else {
    return Acad::eNotApplicable;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_database == nullptr) return Acad::eOk;
  if (m_writeOpen) return Acad::eWasOpenForWrite;
  // The single reader must be the caller itself. With two readers the other would see the object
  // change under it, and with none there is nothing to upgrade; both answer eWasOpenForRead.
  if (m_readCount != 1) return Acad::eWasOpenForRead;
  if (Acad::ErrorStatus es = hostCheckWriteOpen(); es != Acad::eOk) return es;
  m_readCount = 0;
  m_writeOpen = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (m_database == nullptr) return Acad::eOk;
  if (!m_writeOpen) return Acad::eWasOpenForRead;
  m_writeOpen = false;
  // The caller keeps one read open while reactors are told, so during modified() they can read the
  // object but not open it for write.
  m_readCount = 1;
  if (m_modified) {
    m_modified = false;
    hostNotifyModified();
  }
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
  return m_database == nullptr || m_readCount > 0 || m_writeOpen;
}

bool AcDbObject::isWriteEnabled() const { return m_database == nullptr || m_writeOpen; }

bool AcDbObject::isNotifyEnabled() const {
  return m_database == nullptr || m_notifyCount > 0 || m_writeOpen;
}

void AcDbObject::assertReadEnabled() const {
  if (!isReadEnabled()) throw HostAbort("object is not open for read");
}

// Call this before changing any field, as erase and setXData do, so that undo is recorded ahead of
// the change. An object without a database returns early, with neither undo nor a modified flag.
void AcDbObject::assertWriteEnabled(Adesk::Boolean autoUndo, Adesk::Boolean recordModified) {
  if (!isWriteEnabled()) throw HostAbort("object is not open for write");
  if (m_database == nullptr) return;
  if (autoUndo) m_database->hostRecordUndo(this);
  if (recordModified) m_modified = true;
}

void AcDbObject::assertNotifyEnabled() const {
  if (!isNotifyEnabled()) throw HostAbort("object is not open for notify");
}

// ---- erasing ----

Acad::ErrorStatus AcDbObject::erase(Adesk::Boolean erasing) {
  const bool wanted = erasing != Adesk::kFalse;
  // Asking for the state the object already has succeeds without a write open and without telling
  // reactors.
  if (m_erased == wanted) return Acad::eOk;
  assertWriteEnabled();
  // A subclass can veto here, before the flag changes and before any reactor hears of it.
  if (Acad::ErrorStatus es = subErase(erasing); es != Acad::eOk) return es;
  m_erased = wanted;
  forEachPersistentReactor([&](AcDbObject* reactor) { reactor->erased(this, erasing); });
  return Acad::eOk;
}

// The base hooks agree to everything. An error from subErase or subOpen stops the operation, while
// the results of subClose and subCancel are ignored.
Acad::ErrorStatus AcDbObject::subErase(Adesk::Boolean) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subOpen(AcDb::OpenMode) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subClose() { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subCancel() { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subHandOverTo(AcDbObject*) { return Acad::eOk; }
Acad::ErrorStatus AcDbObject::subSwapIdWith(AcDbObjectId, Adesk::Boolean, Adesk::Boolean) {
  return Acad::eOk;
}

// ---- other base operations ----

Acad::ErrorStatus AcDbObject::audit(AcDbAuditInfo*) { return Acad::eOk; }

Acad::ErrorStatus AcDbObject::decomposeForSave(AcDb::AcDbDwgVersion, AcDbObject*& replaceObj,
                                               AcDbObjectId& replaceId,
                                               Adesk::Boolean& exchangeXData) {
  replaceObj = nullptr;
  replaceId = AcDbObjectId::kNull;
  exchangeXData = Adesk::kFalse;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::getClassID(CLSID* classId) const {
  if (classId != nullptr) std::memset(classId, 0, sizeof(CLSID));
  return Acad::eOk;
}

// ---- extended data ----

namespace {

bool isAppName(const resbuf* node, const char* appName) {
  return node->restype == 1001 && node->resval.rstring != nullptr &&
         strcasecmp(node->resval.rstring, appName) == 0;
}

// Cuts the block of the application out of the chain and answers it (null when absent).
resbuf* cutApplication(resbuf*& chain, const char* appName) {
  // Walking the links rather than the nodes lets the first block be cut like any other. With
  // blocks A, B, C, cutting B makes the last node of A point at the first node of C.
  resbuf** link = &chain;
  while (*link != nullptr && !isAppName(*link, appName)) link = &(*link)->rbnext;
  if (*link == nullptr) return nullptr;
  resbuf* first = *link;
  resbuf* last = first;
  while (last->rbnext != nullptr && last->rbnext->restype != 1001) last = last->rbnext;
  *link = last->rbnext;
  // Ends the cut block, so that releasing it does not free the rest of the chain too.
  last->rbnext = nullptr;
  return first;
}

}  // namespace

resbuf* AcDbObject::xData(const char* appName) const {
  assertReadEnabled();
  // The result is a copy in both cases, and the caller must release it. A null name asks for the
  // data of all applications.
  if (appName == nullptr) return hostCopyResbufChain(xdataChain());
  for (const resbuf* node = xdataChain(); node != nullptr; node = node->rbnext) {
    if (!isAppName(node, appName)) continue;
    resbuf* copy = hostCopyResbuf(node);
    resbuf* tail = copy;
    for (const resbuf* item = node->rbnext; item != nullptr && item->restype != 1001;
         item = item->rbnext)
      tail = tail->rbnext = hostCopyResbuf(item);
    return copy;
  }
  return nullptr;
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  assertWriteEnabled();
  // Each block must open with its 1001 application name, so a chain that starts with another group
  // is refused before anything is changed.
  if (xdata != nullptr && xdata->restype != 1001) return Acad::eInvalidInput;
  resbuf* incoming = hostCopyResbufChain(xdata);
  if (incoming != nullptr) extras();
  while (incoming != nullptr) {
    const char* name = incoming->resval.rstring ? incoming->resval.rstring : "";
    // The old block goes first, so an application has at most one. If the input names it twice,
    // the later block wins. A replaced block moves to the end: A, B with a new A becomes B, A.
    acutRelRb(cutApplication(m_extras->xdata, name));
    // The name belongs to the head of incoming, so this cuts the head block and moves incoming on
    // to the next application, which ends the loop.
    resbuf* block = cutApplication(incoming, name);
    if (block->rbnext == nullptr) {  // a name alone removes the application's data
      acutRelRb(block);
      continue;
    }
    resbuf** tail = &m_extras->xdata;
    while (*tail != nullptr) tail = &(*tail)->rbnext;
    *tail = block;
  }
  forEachPersistentReactor([&](AcDbObject* reactor) { reactor->modifiedXData(this); });
  return Acad::eOk;
}

// ---- persistent reactors ----

void AcDbObject::addPersistentReactor(AcDbObjectId reactorId) {
  void* tagged = tagReactor(reactorId);
  // A reactor already listed is not added again, so it is told once per event and one removal is
  // enough.
  if (!extras().reactors.contains(tagged)) m_extras->reactors.append(tagged);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId) {
  return m_extras && m_extras->reactors.remove(tagReactor(reactorId)) ? Acad::eOk : Acad::eKeyNotFound;
}

void AcDbObject::recvPropagateModify(const AcDbObject*) {}
void AcDbObject::xmitPropagateModify() const {}

void AcDbObject::forEachPersistentReactor(const std::function<void(AcDbObject*)>& call) const {
  // The loop runs over a copy, since a called reactor may add or remove reactors on this object.
  const AcDbVoidPtrArray reactors = *this->reactors();
  for (void* entry : reactors) {
    if (!acdbIsPersistentReactor(entry)) continue;
    AcDbObject* reactor = nullptr;
    // A reactor that cannot be opened is skipped, and the others are still told.
    if (acdbOpenAcDbObject(reactor, acdbPersistentReactorObjectId(entry), AcDb::kForNotify) !=
        Acad::eOk)
      continue;
    call(reactor);
    reactor->close();
  }
}

void AcDbObject::hostNotifyModified() {
  forEachPersistentReactor([&](AcDbObject* reactor) { reactor->modified(this); });
}

// The callbacks are empty in the base class, so a reactor class overrides just those for the
// events it follows.
void AcDbObject::cancelled(const AcDbObject*) {}
void AcDbObject::copied(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::erased(const AcDbObject*, Adesk::Boolean) {}
void AcDbObject::modifiedGraphics(const AcDbEntity*) {}
void AcDbObject::goodbye(const AcDbObject*) {}
void AcDbObject::openedForModify(const AcDbObject*) {}
void AcDbObject::modified(const AcDbObject*) {}
void AcDbObject::subObjModified(const AcDbObject*, const AcDbObject*) {}
void AcDbObject::modifyUndone(const AcDbObject*) {}
void AcDbObject::modifiedXData(const AcDbObject*) {}
void AcDbObject::unappended(const AcDbObject*) {}
void AcDbObject::reappended(const AcDbObject*) {}
void AcDbObject::objectClosed(const AcDbObjectId) {}

// ---- residence ----

void AcDbObject::hostSetResidence(AcDbDatabase* db, AcDbObjectId id) {
  // From here on the enabled checks depend on the open state, and close and cancel no longer
  // return at once.
  m_database = db;
  m_id = id;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  // Stays null on every failure, so a caller cannot pick up a pointer to an object that was not
  // opened.
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbObject* object = id.hostObject();
  if (object == nullptr) return Acad::ePermanentlyErased;
  Acad::ErrorStatus es = object->hostOpen(mode, openErased);
  if (es == Acad::eOk) obj = object;
  return es;
}
