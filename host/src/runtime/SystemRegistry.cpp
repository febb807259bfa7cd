#include "SystemRegistry.h"

#include "AcRxClass.h"
#include "AcRxDictionary.h"
#include "AcRxDynamicLinker.h"
#include "AcRxEvent.h"

namespace {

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
  hostRegisterBuiltinClasses(reg->classes);
  return reg;
}

}  // namespace

HostSystemRegistry& hostSystemRegistry() {
  static HostSystemRegistry* registry = build();
  return *registry;
}

AcRxDictionary* acrxSysRegistry() { return hostSystemRegistry().root; }
AcRxDictionary* acrxClassDictionaryPtr() { return hostSystemRegistry().classes; }
AcRxDictionary* acrxServiceDictionaryPtr() { return hostSystemRegistry().services; }
AcRxDynamicLinker* acrxDynamicLinkerPtr() { return hostSystemRegistry().linker; }
AcRxEvent* acrxEvent() { return hostSystemRegistry().events; }
