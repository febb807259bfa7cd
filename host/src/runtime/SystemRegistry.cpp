/*
 * Builds one set of system dictionaries, linker and event object on the first call to any
 * accessor, and hands out its members afterwards. Class hooks queue by rank until that build runs
 * them over the class dictionary. A hook added later runs at once and the class hierarchy is
 * rebuilt.
 */
#include "SystemRegistry.h"

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"

#include <map>

namespace {

struct BuiltinHooks {
  // Equal ranks keep their insertion order: hooks added with ranks 20, 10, 10 run as 10, 10, 20.
  std::multimap<int, HostBuiltinClassHook> byRank;
  bool registryBuilt = false;
};

BuiltinHooks& builtinHooks() {
  // Local static, so hooks can be added from other files' static initializers, whatever their
  // order.
  static BuiltinHooks hooks;
  return hooks;
}

// The runtime's own classes, the root of the tree.
void registerRuntimeClasses(AcRxDictionary* classes) {
  static const HostBuiltinClass kClasses[] = {
      {"AcRxObject", ""},
      {"AcRxClass", "AcRxObject"},
      {"AcRxDictionary", "AcRxObject"},
      {"AcRxService", "AcRxObject"},
      {"AcRxDynamicLinker", "AcRxObject"},
      {"AcRxEvent", "AcRxObject"},
      {"AcRxEventReactor", "AcRxObject"},
  };
  hostRegisterBuiltins(classes, kClasses);
}

HostSystemRegistry* build() {
  auto* reg = new HostSystemRegistry{};
  reg->root = new AcRxDictionary(true);
  reg->classes = new AcRxDictionary(true);
  reg->services = new AcRxDictionary(true);
  reg->linker = new AcRxDynamicLinker();
  reg->events = new AcRxEvent();
  reg->root->atPut("ClassDictionary", reg->classes);
  reg->root->atPut("ServiceDictionary", reg->services);
  reg->root->atPut("DynamicLinker", reg->linker);
  reg->root->atPut("AcRxEvent", reg->events);
  registerRuntimeClasses(reg->classes);
  BuiltinHooks& hooks = builtinHooks();
  // A hook must use the dictionary it is given: calling hostSystemRegistry() here would re-enter
  // its static's initialization, which is undefined.
  for (const auto& [rank, hook] : hooks.byRank) hook(reg->classes);
  hooks.registryBuilt = true;
  return reg;
}

}  // namespace

bool hostAddBuiltinClasses(int rank, HostBuiltinClassHook hook) {
  BuiltinHooks& hooks = builtinHooks();
  hooks.byRank.emplace(rank, hook);
  if (hooks.registryBuilt) {
    hook(hostSystemRegistry().classes);
    acrxBuildClassHierarchy();
  }
  return true;
}

HostSystemRegistry& hostSystemRegistry() {
  // Never deleted, so static destructors can still reach it at exit.
  static HostSystemRegistry* registry = build();
  return *registry;
}

AcRxDictionary* acrxSysRegistry() { return hostSystemRegistry().root; }
AcRxDictionary* acrxClassDictionaryPtr() { return hostSystemRegistry().classes; }
AcRxDictionary* acrxServiceDictionaryPtr() { return hostSystemRegistry().services; }
AcRxDynamicLinker* acrxDynamicLinkerPtr() { return hostSystemRegistry().linker; }
AcRxEvent* acrxEvent() { return hostSystemRegistry().events; }
