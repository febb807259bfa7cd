#pragma once
// The host's system registry and its fixed entries, built on first use and kept for the
// life of the process.
class AcRxDictionary;
class AcRxDynamicLinker;
class AcRxEvent;
class AcRxClass;
class AcRxObject;
using AppNameChangeFuncPtr = void (*)(const AcRxClass*, char*&, int);

struct HostSystemRegistry {
  AcRxDictionary* root;
  AcRxDictionary* classes;
  AcRxDictionary* services;
  AcRxDynamicLinker* linker;
  AcRxEvent* events;
};

HostSystemRegistry& hostSystemRegistry();

// Registration into a given class dictionary, usable while the registry is being built.
AcRxClass* hostRegisterClass(AcRxDictionary* classes, const char* className,
                             const char* parentName, int dwgVer, int maintVer, int proxyFlags,
                             AcRxObject* (*pseudoCtor)(), const char* dxfName,
                             const char* appName, AppNameChangeFuncPtr func);

// The host's own classes, registered under their exact names before any module loads.
void hostRegisterBuiltinClasses(AcRxDictionary* classes);
