#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HostApi.h"
#include "WinTypes.h"

// The Windows registry, kept in one text file for all predefined roots (see
// host::registry below). Names of keys and values compare without regard to ASCII case and
// keep the case they were created with; enumeration runs in name order ignoring case.
// There is no per-key security: the access mask a key was opened with decides what its
// handle may do, and the predefined roots allow everything.

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

// The predefined roots have the Windows handle values; they are never dereferenced.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

// Access rights, with the Windows values (KEY_READ also holds KEY_NOTIFY, and KEY_READ and
// KEY_WRITE hold READ_CONTROL, which the stand-in does not check).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// Value types. Other type numbers are stored and answered unchanged.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Key creation. Every key is kept in the file: volatile keys are not emulated.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Statuses, with the Windows error numbers.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;      // missing key or value
constexpr LONG ERROR_ACCESS_DENIED = 5;       // handle lacks the right; key has subkeys
constexpr LONG ERROR_INVALID_HANDLE = 6;      // unknown or closed handle
constexpr LONG ERROR_INVALID_PARAMETER = 87;  // null where a pointer is needed; bad path
constexpr LONG ERROR_MORE_DATA = 234;         // buffer too small
constexpr LONG ERROR_NO_MORE_ITEMS = 259;     // enumeration index past the last entry
constexpr LONG ERROR_CANTWRITE = 1013;        // the change could not be saved to the file
constexpr LONG ERROR_KEY_DELETED = 1018;      // the handle's key was deleted meanwhile

// Subkey paths use backslashes; one trailing backslash is allowed. The reserved, class,
// security and last-write arguments are accepted and ignored (no classes or times are
// stored). A change is written to the file at once; when that fails the call answers
// ERROR_CANTWRITE and the change stays in memory, to be saved with the next change (but for
// a lock another process held through the run's one wait: then the run saves no more).
HOST_API LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired,
                            PHKEY result);
// Creates missing intermediate keys as well. Creating needs KEY_CREATE_SUB_KEY on `key`;
// opening an existing key does not.
HOST_API LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                              DWORD options, REGSAM desired, void* security, PHKEY result,
                              LPDWORD disposition);
HOST_API LONG RegCloseKey(HKEY key);
// A null or empty name is the key's default value. The data are stored as given: a REG_SZ
// size should include the terminator.
HOST_API LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                             const BYTE* data, DWORD size);
// Without data: answers the type and the size needed. With a buffer smaller than the value:
// ERROR_MORE_DATA and the size needed, the buffer's content unspecified.
HOST_API LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                               LPBYTE data, LPDWORD size);
HOST_API LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise); an empty subKey deletes
// the key itself. Roots cannot be deleted.
HOST_API LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
// nameLength: in, the buffer size in characters including the terminator; out, the name's
// length without it. A buffer too small answers ERROR_MORE_DATA and leaves nameLength as it
// was. An empty class is answered when class buffers are given.
HOST_API LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength,
                            LPDWORD reserved, LPSTR keyClass, LPDWORD classLength,
                            void* lastWriteTime);
// Name as RegEnumKeyExA; type and data as RegQueryValueExA.
HOST_API LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength,
                            LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataLength);

#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKeyEx RegCreateKeyExA
#define RegSetValueEx RegSetValueExA
#define RegQueryValueEx RegQueryValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA

namespace host::registry {

// The store's file: the one set here, else $CADHOST_REGISTRY, else
// $XDG_CONFIG_HOME/cadhost/registry.reg, else ~/.config/cadhost/registry.reg. Setting a
// path (an empty one goes back to that default) drops the in-memory copy; the file is read
// afresh on next use. Open handles stay valid and name the same paths in the new store.
HOST_API void setStorePath(const std::string& path);
HOST_API std::string storePath();
// Drops the in-memory copy, so that the next call reads the file again.
HOST_API void reload();
// The lines of the store's file that did not parse ("line 7: text"): they are kept and
// written back unchanged, but mean nothing to the store.
HOST_API std::vector<std::string> unparsedLines();
// A change is saved only under the store's lock (a file beside it, never taken through a
// link); without it the change fails (ERROR_CANTWRITE) and the file is left as it is. Answers
// why, the first time that happened since the store's path was set ("its lock PATH.lock
// cannot be taken (reason)"); empty when it never did.
HOST_API std::string refusedChange();

}  // namespace host::registry
