#include "HostResources.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "WinLocale.h"
#include "WinModules.h"

namespace {

// The dynamic section's addresses; the loader may have relocated them in place already.
template <typename T>
const T* mapped(const link_map* map, ElfW(Addr) address) {
  return reinterpret_cast<const T*>(address < map->l_addr ? address + map->l_addr : address);
}

// Number of dynamic symbols: the classic hash table states it, the GNU one ends its last chain.
std::size_t symbolCount(const link_map* map, const ElfW(Word)* hash, const std::uint32_t* gnuHash) {
  if (hash != nullptr) return hash[1];
  if (gnuHash == nullptr) return 0;
  const std::uint32_t buckets = gnuHash[0], first = gnuHash[1], bloomWords = gnuHash[2];
  const auto* bucket = reinterpret_cast<const std::uint32_t*>(
      reinterpret_cast<const ElfW(Addr)*>(gnuHash + 4) + bloomWords);
  const std::uint32_t* chain = bucket + buckets;
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < buckets; ++i) last = std::max(last, bucket[i]);
  if (last < first) return first;
  while ((chain[last - first] & 1) == 0) ++last;
  return last + 1;
}

// The table a module defines under a name that starts with the resource prefix, looked for
// among the module's own dynamic symbols only: like a resource section it belongs to one
// module, never to the modules it links.
const HostModuleResources* ownResources(const link_map* map) {
  const ElfW(Sym)* symbols = nullptr;
  const char* names = nullptr;
  const ElfW(Word)* hash = nullptr;
  const std::uint32_t* gnuHash = nullptr;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_SYMTAB) symbols = mapped<ElfW(Sym)>(map, d->d_un.d_ptr);
    else if (d->d_tag == DT_STRTAB) names = mapped<char>(map, d->d_un.d_ptr);
    else if (d->d_tag == DT_HASH) hash = mapped<ElfW(Word)>(map, d->d_un.d_ptr);
    else if (d->d_tag == DT_GNU_HASH) gnuHash = mapped<std::uint32_t>(map, d->d_un.d_ptr);
  }
  if (symbols == nullptr || names == nullptr) return nullptr;
  const std::size_t prefixLength = std::strlen(HOST_MODULE_RESOURCES_PREFIX);
  for (std::size_t i = 0, n = symbolCount(map, hash, gnuHash); i < n; ++i) {
    const ElfW(Sym)& symbol = symbols[i];
    if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT &&
        std::strncmp(names + symbol.st_name, HOST_MODULE_RESOURCES_PREFIX, prefixLength) == 0)
      return reinterpret_cast<const HostModuleResources*>(map->l_addr + symbol.st_value);
  }
  return nullptr;
}

const HostModuleResources* lookUpResources(HINSTANCE module) {
  void* handle = nullptr;
  if (module == nullptr || module == GetModuleHandleA(nullptr)) {
    handle = dlopen(nullptr, RTLD_LAZY);
  } else {
    char path[4096] = "";
    if (GetModuleFileNameA(module, path, sizeof(path)) == 0) return nullptr;
    handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
  }
  if (handle == nullptr) return nullptr;
  link_map* map = nullptr;
  const HostModuleResources* resources =
      dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? ownResources(map) : nullptr;
  dlclose(handle);
  return resources;
}

// Finding a module's table asks the loader and resolves the module's path, far dearer than the
// string itself, and drawing code loads strings for every object it draws: a module's table is
// looked up once while it stays loaded.
std::mutex g_knownMutex;
std::unordered_map<HINSTANCE, const HostModuleResources*>& known() {
  static std::unordered_map<HINSTANCE, const HostModuleResources*> tables;
  return tables;
}

const HostModuleResources* resourcesOf(HINSTANCE module) {
  {
    const std::lock_guard<std::mutex> lock(g_knownMutex);
    const auto found = known().find(module);
    if (found != known().end()) return found->second;
  }
  const HostModuleResources* resources = lookUpResources(module);
  if (resources != nullptr) {
    const std::lock_guard<std::mutex> lock(g_knownMutex);
    known().emplace(module, resources);
  }
  return resources;
}

}  // namespace

void hostForgetModuleResources() {
  const std::lock_guard<std::mutex> lock(g_knownMutex);
  known().clear();
}

bool hostLoadStringResource(HINSTANCE module, UINT id, std::string& text) {
  const HostModuleResources* resources = resourcesOf(module);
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
