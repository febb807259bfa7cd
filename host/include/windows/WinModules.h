#pragma once
#include "HostApi.h"
#include "WinTypes.h"

// Module handles are the base addresses of loaded shared objects, as on Windows.
// GetModuleHandleA matches the file name of a loaded module ignoring case; a null name
// gives the program itself.
HOST_API HMODULE GetModuleHandleA(LPCSTR moduleName);
// Copies the module's full path; answers its length, 0 when the handle is unknown. A path
// longer than the buffer is cut to size - 1 characters.
HOST_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Only finds modules that are already loaded: a module named by a caller is never loaded
// from disk by this call.
HOST_API HMODULE LoadLibraryA(LPCSTR fileName);
HOST_API BOOL FreeLibrary(HMODULE module);
HOST_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The module that holds the address (a function or variable of it).
HOST_API HMODULE hostModuleFromAddress(const void* address);
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA
#define LoadLibrary LoadLibraryA
