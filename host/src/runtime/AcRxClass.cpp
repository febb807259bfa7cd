/*
 * Keeps the runtime's class descriptors. Each holds its parent's name and a pointer found from
 * that name in the registry's class dictionary, and the ancestry test and the extension search
 * climb those pointers. Registration rejects an empty or taken name, enters the descriptor and
 * tries to link its parent; a child registered before its parent stays unlinked until the
 * hierarchy pass runs. Variables that cache a descriptor are bound to it, so that deleting it sets
 * them back to null and the next lookup searches the dictionary again.
 */
#include "AcRxClass.h"

#include <algorithm>
#include <cstdarg>

#include "AcRxDictionary.h"
#include "HostBuiltinClasses.h"
#include "HostFormat.h"
#include "SystemRegistry.h"

HOST_RX_DEFINE_MEMBERS(AcRxClass)

AcRxClass::AcRxClass(const char* name, const char* parentName, int dwgVer, int maintVer,
                     int proxyFlags, AcRxObject* (*pseudoCtor)(), const char* dxfName,
                     const char* appName, AppNameChangeFuncPtr appNameChange)
    : m_name(name ? name : ""),
      m_parentName(parentName ? parentName : ""),
      m_dxfName(dxfName ? dxfName : ""),
      m_appName(appName ? appName : ""),
      m_dwgVer(dwgVer),
      m_maintVer(maintVer),
      m_proxyFlags(proxyFlags),
      m_pseudoCtor(pseudoCtor),
      m_appNameChange(appNameChange) {}

// Extension objects belong to whoever attached them.
AcRxClass::~AcRxClass() { clearDescCaches(); }

// A class counts as derived from itself. The climb ends at a parent that is not resolved, so an
// ancestor beyond it gives false.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  if (other == nullptr) return false;
  for (const AcRxClass* c = this; c != nullptr; c = c->m_parent)
    if (c == other) return true;
  return false;
}

// Hands back the extension it displaces, null for a first one, because the class never deletes it.
AcRxObject* AcRxClass::addX(AcRxClass* protocolClass, AcRxObject* extension) {
  AcRxObject*& slot = m_extensions[protocolClass];
  AcRxObject* previous = slot;
  slot = extension;
  return previous;
}

AcRxObject* AcRxClass::getX(const AcRxClass* protocolClass) const {
  auto it = m_extensions.find(protocolClass);
  return it == m_extensions.end() ? nullptr : it->second;
}

AcRxObject* AcRxClass::delX(AcRxClass* protocolClass) {
  auto it = m_extensions.find(protocolClass);
  if (it == m_extensions.end()) return nullptr;
  AcRxObject* removed = it->second;
  m_extensions.erase(it);
  return removed;
}

// The nearest class wins: an extension on the class itself hides one its parent has under the same
// protocol.
AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const {
  for (const AcRxClass* c = this; c != nullptr; c = c->m_parent)
    if (AcRxObject* found = c->getX(protocolClass)) return found;
  return nullptr;
}

// A root class succeeds untouched. For others a failed lookup also clears the old link, which
// deleteAcRxClass relies on.
bool AcRxClass::resolveParent(const AcRxDictionary& classes) {
  if (m_parentName.empty()) return true;
  AcRxObject* found = classes.at(m_parentName.c_str());
  m_parent = static_cast<AcRxClass*>(found);
  return m_parent != nullptr;
}

// Keeps the variable's address, which is written through later, so the variable must stay valid as
// long as the binding does.
void AcRxClass::bindDescCache(AcRxClass** cache) {
  if (cache && std::find(m_descCaches.begin(), m_descCaches.end(), cache) == m_descCaches.end())
    m_descCaches.push_back(cache);
}

// A variable that meanwhile points at another descriptor keeps its value.
void AcRxClass::clearDescCaches() {
  for (AcRxClass** cache : m_descCaches)
    if (*cache == this) *cache = nullptr;
  m_descCaches.clear();
}

namespace {

// Every registered class, for the passes over the whole hierarchy.
std::vector<AcRxClass*> registeredClasses() {
  std::vector<AcRxClass*> classes;
  AcRxDictionaryIterator it(*hostSystemRegistry().classes);
  for (; !it.done(); it.next()) classes.push_back(static_cast<AcRxClass*>(it.object()));
  return classes;
}

std::vector<HostClassDeletionHook>& deletionHooks() {
  // Built on first use, so hooks can be added during static initialisation whatever the order of
  // the source files.
  static std::vector<HostClassDeletionHook> hooks;
  return hooks;
}

}  // namespace

bool hostOnClassDeletion(HostClassDeletionHook hook) {
  deletionHooks().push_back(hook);
  return true;
}

AcRxClass* hostRegisterClass(AcRxDictionary* classes, const char* className,
                             const char* parentName, int dwgVer, int maintVer, int proxyFlags,
                             AcRxObject* (*pseudoCtor)(), const char* dxfName,
                             const char* appName, AppNameChangeFuncPtr func) {
  if (className == nullptr || *className == '\0') acrx_abort("Class without a name");
  // acrx_abort throws, so a refused name leaves no descriptor allocated and the dictionary
  // unchanged.
  if (classes->at(className) != nullptr) acrx_abort("Class mismatch");
  auto* cls = new AcRxClass(className, parentName, dwgVer, maintVer, proxyFlags, pseudoCtor,
                            dxfName, appName, func);
  classes->atPut(className, cls);
  // The result is ignored because the parent may be registered later.
  cls->resolveParent(*classes);
  return cls;
}

AcRxClass* newAcRxClass(const char* className, const char* parentName, int dwgVer, int maintVer,
                        int proxyFlags, AcRxObject* (*pseudoCtor)(), const char* dxfName,
                        const char* appName, AppNameChangeFuncPtr func) {
  return hostRegisterClass(hostSystemRegistry().classes, className, parentName, dwgVer, maintVer,
                           proxyFlags, pseudoCtor, dxfName, appName, func);
}

void deleteAcRxClass(AcRxClass* classObj) {
  if (classObj == nullptr) return;
  // Hooks run while the class is still registered, linked and cached.
  for (HostClassDeletionHook hook : deletionHooks()) hook(classObj);
  AcRxDictionary* classes = hostSystemRegistry().classes;
  // Compares the descriptor, not just the name, so another class held under that name stays.
  if (classes->at(classObj->name()) == classObj) classes->remove(classObj->name());
  // Nothing may keep pointing at the class: children lose their parent until one of that
  // name is registered again, and extensions keyed by it are detached.
  for (AcRxClass* c : registeredClasses()) {
    // Must follow the removal above, or the lookup would find the dying class again.
    if (c->myParent() == classObj) c->resolveParent(*classes);
    c->delX(classObj);
  }
  delete classObj;
}

void acrxBuildClassHierarchy() {
  for (AcRxClass* c : registeredClasses()) c->resolveParent(*hostSystemRegistry().classes);
}

void acrx_abort(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = host::formatV(format, args);
  va_end(args);
  throw HostAbort(text);
}

AcRxClass* hostLookupClassDesc(const char* className, AcRxClass** cache) {
  // A miss is not remembered: the cache stays null and a later call finds a class registered in
  // between.
  if (*cache == nullptr) {
    auto* found = static_cast<AcRxClass*>(hostSystemRegistry().classes->at(className));
    if (found) {
      *cache = found;
      found->bindDescCache(cache);
    }
  }
  return *cache;
}

void hostRxInitClass(const char* className, const char* parentName, int dwgVer, int maintVer,
                     int proxyFlags, AcRxObject* (*pseudoCtor)(), const char* dxfName,
                     const char* appName, AppNameChangeFuncPtr appNameChange, AcRxClass** cache) {
  AcRxObject* held = hostSystemRegistry().classes->at(className);
  // Repeating the call is harmless while the dictionary still holds the cached descriptor under
  // this name.
  if (*cache != nullptr) {
    if (held != *cache) acrx_abort("Class mismatch");
    return;
  }
  if (held != nullptr) {  // registered before under this name: share it
    // The first registration's parent, versions and constructor stand; the arguments given here
    // are dropped.
    hostLookupClassDesc(className, cache);
    return;
  }
  *cache = newAcRxClass(className, parentName, dwgVer, maintVer, proxyFlags, pseudoCtor, dxfName,
                        appName, appNameChange);
  (*cache)->bindDescCache(cache);
}
