#include "HostResources.h"

#include "WinLocale.h"
#include "WinModules.h"

bool hostLoadStringResource(HINSTANCE module, UINT id, std::string& text) {
  auto* resources = reinterpret_cast<const HostModuleResources*>(
      GetProcAddress(module, HOST_MODULE_RESOURCES_SYMBOL));
  if (resources == nullptr || resources->count == 0) return false;
  const LANGID wanted = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()));
  const HostStringTable* table = &resources->tables[0];
  for (std::size_t i = 0; i < resources->count; ++i)
    if (PRIMARYLANGID(resources->tables[i].language) == wanted) table = &resources->tables[i];
  for (std::size_t i = 0; i < table->count; ++i)
    if (table->strings[i].id == id) {
      text = table->strings[i].text;
      return true;
    }
  return false;
}
