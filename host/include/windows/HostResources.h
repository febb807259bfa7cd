#pragma once
#include <cstddef>
#include <string>

#include "HostApi.h"
#include "WinTypes.h"

// String resources of a module. A module carries one table per language and exports them
// under a name of its own that starts with HOST_MODULE_RESOURCES_PREFIX, the stand-in for the
// resource section of a Windows module; texts are single-byte Windows-1252.
struct HostStringResource {
  UINT id;
  const char* text;
};

struct HostStringTable {
  LANGID language;  // e.g. MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)
  const HostStringResource* strings;
  std::size_t count;
};

struct HostModuleResources {
  const HostStringTable* tables;
  std::size_t count;
};

#define HOST_MODULE_RESOURCES_PREFIX "hostModuleResources_"

// Exports a module's tables as hostModuleResources_<MODULE>. Use once per module, at namespace
// scope, with the module's file name: the name keeps every module's table its own also where
// modules share one process image or one sanitizer's view of globals.
#define HOST_DEFINE_MODULE_RESOURCES(MODULE, TABLES)                           \
  extern "C" __attribute__((visibility("default"))) const HostModuleResources \
      hostModuleResources_##MODULE = {TABLES, sizeof(TABLES) / sizeof(TABLES[0])}

// Loads string id from the module's table for the thread locale's primary language; a
// module without that language answers from its first table, as the resource loader falls
// back to the module's default language. False when the module has no such string.
HOST_API bool hostLoadStringResource(HINSTANCE module, UINT id, std::string& text);

// Drops what hostLoadStringResource remembers of loaded modules' tables; called when a module
// is unloaded, as another may later load at its address.
HOST_API void hostForgetModuleResources();
