#pragma once
#include "HostBuiltinClasses.h"

// The host's system registry and its fixed entries, built on first use and kept for the
// life of the process.
class AcRxDictionary;
class AcRxDynamicLinker;
class AcRxEvent;

struct HostSystemRegistry {
  AcRxDictionary* root;
  AcRxDictionary* classes;
  AcRxDictionary* services;
  AcRxDynamicLinker* linker;
  AcRxEvent* events;
};

HostSystemRegistry& hostSystemRegistry();
