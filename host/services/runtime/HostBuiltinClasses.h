#pragma once
#include "HostApi.h"

class AcRxClass;
class AcRxDictionary;
class AcRxObject;
using AppNameChangeFuncPtr = void (*)(const AcRxClass*, char*&, int);

// The areas above the runtime add their own classes to the class tree through these hooks,
// so that the runtime names none of them. Hooks run when the system registry is built, lower
// ranks first so that parents precede their children; a hook added later runs at once.
using HostBuiltinClassHook = void (*)(AcRxDictionary* classes);
HOST_API bool hostAddBuiltinClasses(int rank, HostBuiltinClassHook hook);

// Run by deleteAcRxClass while the class is still registered, so that the objects of it (and of
// the classes derived from it) that databases hold can be turned into proxies while the code
// that writes their records is still loaded. Hooks run in the order they were added.
using HostClassDeletionHook = void (*)(const AcRxClass* deleted);
HOST_API bool hostOnClassDeletion(HostClassDeletionHook hook);

// Registration into a given class dictionary, usable while the registry is being built.
AcRxClass* hostRegisterClass(AcRxDictionary* classes, const char* className,
                             const char* parentName, int dwgVer, int maintVer, int proxyFlags,
                             AcRxObject* (*pseudoCtor)(), const char* dxfName,
                             const char* appName, AppNameChangeFuncPtr func);

// Pseudo-constructor of a builtin class: reading a drawing creates each object through it.
template <typename T>
AcRxObject* hostConstruct() {
  return new T();
}

// One row of an area's class table.
struct HostBuiltinClass {
  const char* name;
  const char* parent;
  AcRxObject* (*pseudoCtor)() = nullptr;
  const char* dxfName = nullptr;
};

template <unsigned N>
void hostRegisterBuiltins(AcRxDictionary* classes, const HostBuiltinClass (&table)[N]) {
  for (const HostBuiltinClass& b : table)
    hostRegisterClass(classes, b.name, b.parent, 0, 0, 0, b.pseudoCtor, b.dxfName, nullptr, nullptr);
}
