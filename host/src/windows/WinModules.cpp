/*
 * Answers the Windows module calls from the objects the dynamic linker has already mapped. A
 * module handle is the address of the object's ELF header, the same base dladdr reports, so
 * handles turn back into paths without a table of their own. Nothing new is loaded: LoadLibraryA
 * only finds what is present, and FreeLibrary unloads nothing.
 */
#include "WinModules.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The address of the ELF header of a loaded object: its first loadable segment.
HMODULE baseOf(const dl_phdr_info* info) {
  // Subtracting the file offset leads back to the header: a fixed-address program with load bias
  // 0, p_vaddr 0x400000 and p_offset 0 gives 0x400000.
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD)
      return reinterpret_cast<HMODULE>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr -
                                        info->dlpi_phdr[i].p_offset);
  return reinterpret_cast<HMODULE>(info->dlpi_addr);
}

std::string baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::string programPath() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The file of the module; the program's own path for the program.
std::string pathOf(HMODULE module) {
  if (module == nullptr || module == GetModuleHandleA(nullptr)) return programPath();
  Dl_info info{};
  // An address inside an object but not at its base is no handle and gives an empty path.
  if (!dladdr(module, &info) || info.dli_fname == nullptr || info.dli_fbase != module) return "";
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  struct Search {
    const char* name;
    HMODULE found;
  } search{moduleName, nullptr};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        const char* path = info->dlpi_name ? info->dlpi_name : "";
        const bool isProgram = *path == '\0';
        // The linker lists the main program with an empty name, so a null name looks for that
        // entry, and a given name skips it.
        if (s->name == nullptr ? isProgram
                               : (!isProgram && strcasecmp(baseName(path).c_str(), s->name) == 0)) {
          s->found = baseOf(info);
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (fileName == nullptr || size == 0) return 0;
  const std::string path = pathOf(module);
  if (path.empty()) {
    fileName[0] = '\0';
    return 0;
  }
  // Leaves room for the terminator: with size 5, "/usr/bin/x" becomes "/usr" and the result is 4.
  const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(fileName, path.data(), n);
  fileName[n] = '\0';
  return static_cast<DWORD>(n);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr) return nullptr;
  // The directory is dropped, so a loaded object matches by file name alone, ignoring case.
  return GetModuleHandleA(baseName(fileName).c_str());
}

BOOL FreeLibrary(HMODULE module) { return module != nullptr ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (procName == nullptr) return nullptr;
  void* handle;
  if (module == nullptr || module == GetModuleHandleA(nullptr)) {
    handle = dlopen(nullptr, RTLD_LAZY);
  } else {
    const std::string path = pathOf(module);
    if (path.empty()) return nullptr;
    // RTLD_NOLOAD gives a handle only if the object is already loaded.
    handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  }
  if (handle == nullptr) return nullptr;
  void* symbol = dlsym(handle, procName);
  // Drops just the reference taken above; the symbol stays valid while the module remains loaded.
  dlclose(handle);
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE hostModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}
