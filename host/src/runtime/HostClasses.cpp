#include "SystemRegistry.h"

// The host's class tree. Parents come before their children so that every class is bound
// to its parent as it is registered.
void hostRegisterBuiltinClasses(AcRxDictionary* classes) {
  struct Builtin {
    const char* name;
    const char* parent;
  };
  static const Builtin kBuiltins[] = {
      {"AcRxObject", ""},
      {"AcRxClass", "AcRxObject"},
      {"AcRxDictionary", "AcRxObject"},
      {"AcRxService", "AcRxObject"},
      {"AcRxDynamicLinker", "AcRxObject"},
      {"AcRxEvent", "AcRxObject"},
      {"AcRxEventReactor", "AcRxObject"},
      {"AcDbDatabase", "AcRxObject"},
  };
  for (const Builtin& b : kBuiltins)
    hostRegisterClass(classes, b.name, b.parent, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}
