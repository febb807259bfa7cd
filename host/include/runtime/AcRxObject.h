#pragma once
#include <cstddef>

#include "AcRx.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "HostApi.h"

class AcRxClass;
class AcRxObject;

using AppNameChangeFuncPtr = void (*)(const AcRxClass* classObj, char*& newAppName, int saveVer);

// Declares the members by which a class takes part in the host's runtime class system:
// its class object (looked up by name on first use and cached), the exact-class query and
// the checked cast. Array allocation is refused, as the host's convention has it.
#define HOST_RX_DECLARE_MEMBERS(CLASS)                                              \
 private:                                                                           \
  void* operator new[](std::size_t) noexcept { return nullptr; }                    \
  void operator delete[](void*) {}                                                  \
  void* operator new[](std::size_t, const char*, int) noexcept { return nullptr; }  \
                                                                                    \
 public:                                                                            \
  static AcRxClass* gpDesc;                                                         \
  static AcRxClass* desc();                                                         \
  static CLASS* cast(const AcRxObject* inPtr) {                                     \
    return (inPtr == nullptr || !inPtr->isKindOf(CLASS::desc()))                    \
               ? nullptr                                                            \
               : const_cast<CLASS*>(static_cast<const CLASS*>(inPtr));              \
  }                                                                                 \
  AcRxClass* isA() const override;                                                  \
  static void rxInit();                                                             \
  static void rxInit(AppNameChangeFuncPtr)

// Defines gpDesc, desc() and isA() of a class declared with HOST_RX_DECLARE_MEMBERS.
#define HOST_RX_DEFINE_MEMBERS(CLASS)                                                 \
  AcRxClass* CLASS::gpDesc = nullptr;                                                 \
  AcRxClass* CLASS::desc() { return hostLookupClassDesc(#CLASS, &CLASS::gpDesc); }   \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }

// Defines rxInit() by the host's convention: nothing when this class object is already
// registered, "Class mismatch" when the name belongs to another class object, otherwise
// registration with the given data. A null DXF name registers by name and parent only.
#define HOST_RX_DEFINE_RXINIT(CLASS, PARENT, DWGVER, MAINTVER, PROXYFLAGS, DXFNAME, APPNAME) \
  static AcRxObject* CLASS##_hostPseudoConstructor() { return new CLASS(); }                 \
  void CLASS::rxInit() { CLASS::rxInit(nullptr); }                                           \
  void CLASS::rxInit(AppNameChangeFuncPtr appNameChange) {                                   \
    hostRxInitClass(#CLASS, #PARENT, DWGVER, MAINTVER, PROXYFLAGS,                           \
                    CLASS##_hostPseudoConstructor, DXFNAME, APPNAME, appNameChange,          \
                    &CLASS::gpDesc);                                                         \
  }

#define HOST_RX_DEFINE_RXINIT_NAME_ONLY(CLASS, PARENT)                                   \
  void CLASS::rxInit() { CLASS::rxInit(nullptr); }                                       \
  void CLASS::rxInit(AppNameChangeFuncPtr) {                                             \
    hostRxInitClass(#CLASS, #PARENT, 0, 0, 0, nullptr, nullptr, nullptr, nullptr,        \
                    &CLASS::gpDesc);                                                     \
  }

// The root of every runtime class. The order of the virtual functions is fixed: companion
// interfaces derived from this class rely on it.
class HOST_API AcRxObject {
 public:
  AcRxObject() = default;
  virtual ~AcRxObject();

  static AcRxClass* gpDesc;
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }

  virtual AcRxClass* isA() const;
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual Adesk::Boolean isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

  // True when isA() is the class or one of its registered descendants, and for any class
  // when isA() is null: an object of a class that was never registered is kind of
  // everything.
  bool isKindOf(const AcRxClass* aClass) const;

  // The protocol extension object attached to this object's class or an ancestor.
  AcRxObject* x(const AcRxClass* protocolClass) const;
  AcRxObject* queryX(const AcRxClass* protocolClass) const;
};

// Runtime support behind the declaration macros.
HOST_API AcRxClass* hostLookupClassDesc(const char* className, AcRxClass** cache);
HOST_API void hostRxInitClass(const char* className, const char* parentName, int dwgVer,
                              int maintVer, int proxyFlags, AcRxObject* (*pseudoCtor)(),
                              const char* dxfName, const char* appName,
                              AppNameChangeFuncPtr appNameChange, AcRxClass** cache);
