#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AcRxObject.h"

// A registered runtime class: its name, its parent, the data the host keeps for reading
// and for the DXF class table, and the protocol extensions attached to it.
class AcRxDictionary;

class HOST_API AcRxClass : public AcRxObject {
 public:
  HOST_RX_DECLARE_MEMBERS(AcRxClass);

  AcRxClass(const char* name, const char* parentName, int dwgVer, int maintVer, int proxyFlags,
            AcRxObject* (*pseudoCtor)(), const char* dxfName, const char* appName,
            AppNameChangeFuncPtr appNameChange);
  ~AcRxClass() override;

  const char* name() const { return m_name.c_str(); }
  // Null where the class was registered without one.
  const char* dxfName() const { return m_dxfName.empty() ? nullptr : m_dxfName.c_str(); }
  const char* appName() const { return m_appName.empty() ? nullptr : m_appName.c_str(); }
  const char* parentName() const { return m_parentName.c_str(); }
  AcRxClass* myParent() const { return m_parent; }
  int dwgVersion(int& maintVer) const {
    maintVer = m_maintVer;
    return m_dwgVer;
  }
  int proxyFlags() const { return m_proxyFlags; }
  AppNameChangeFuncPtr appNameCallbackPtr() const { return m_appNameChange; }

  // A new object of the class through its pseudo-constructor; null when it has none.
  AcRxObject* create() const { return m_pseudoCtor ? m_pseudoCtor() : nullptr; }
  bool isDerivedFrom(const AcRxClass* other) const;

  // Protocol extension: addX answers the object it replaces, delX the one it removes.
  AcRxObject* addX(AcRxClass* protocolClass, AcRxObject* extension);
  AcRxObject* getX(const AcRxClass* protocolClass) const;
  AcRxObject* delX(AcRxClass* protocolClass);
  AcRxObject* queryX(const AcRxClass* protocolClass) const;

  // Host bookkeeping.
  bool resolveParent(const AcRxDictionary& classes);
  void bindDescCache(AcRxClass** cache);
  void clearDescCaches();

 private:
  std::string m_name;
  std::string m_parentName;
  std::string m_dxfName;
  std::string m_appName;
  int m_dwgVer;
  int m_maintVer;
  int m_proxyFlags;
  AcRxObject* (*m_pseudoCtor)();
  AppNameChangeFuncPtr m_appNameChange;
  AcRxClass* m_parent = nullptr;
  std::map<const AcRxClass*, AcRxObject*> m_extensions;
  std::vector<AcRxClass**> m_descCaches;
};

// Registers a class under its name. The parent is found by name among the registered
// classes; a parent registered later is bound by acrxBuildClassHierarchy. A name held by
// another class object ends the host with "Class mismatch".
HOST_API AcRxClass* newAcRxClass(const char* className, const char* parentName, int dwgVer = 0,
                                 int maintVer = 0, int proxyFlags = 0,
                                 AcRxObject* (*pseudoCtor)() = nullptr,
                                 const char* dxfName = nullptr, const char* appName = nullptr,
                                 AppNameChangeFuncPtr func = nullptr);

// Removes a class from the class dictionary and deletes it. Objects of it and of classes
// derived from it that a database holds become proxies keeping their records first. Classes
// derived from it lose their parent until a class of that name is registered again.
HOST_API void deleteAcRxClass(AcRxClass* classObj);

// Binds every class to its parent by name. Harmless when repeated.
HOST_API void acrxBuildClassHierarchy();

// Ends the host with a message. The stand-in throws HostAbort so that the caller's test
// or the shell can report it; it does not return to the caller.
[[noreturn]] HOST_API void acrx_abort(const char* format, ...);

class HOST_API HostAbort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
