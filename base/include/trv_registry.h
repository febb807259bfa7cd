#pragma once
#include "CString.h"
#include "WinRegistry.h"
#include "WinTypes.h"
#include "trv_base_api.h"

// Registry values under a key that the caller names (root, then the path below it).
// Every function answers the registry's status (ERROR_SUCCESS when it worked) and shows
// nothing; the enumerators answer 1 when they found a name, else 0.

// Writes a raw value. A missing key is created (with its missing parents) and the write
// repeated once.
TRV_BASE_API LONG trv_writeKey(HKEY root, const char* subKey, const char* valueName, DWORD type,
                               const BYTE* data, DWORD size);

// Reads a raw value's type and size, and its data:
// - data null: when the value is not empty, a buffer of size + 1 bytes is allocated with
//   new[] and handed back (the caller frees it with delete[]); the extra byte is 0, so
//   text read this way is always terminated.
// - data set: *size on entry is the caller's buffer capacity; a value that does not fit
//   answers ERROR_MORE_DATA and leaves the buffer alone.
// On success *size is the value's size (without the extra byte).
TRV_BASE_API LONG trv_readKey(HKEY root, const char* subKey, const char* valueName, DWORD* type,
                              BYTE*& data, DWORD* size);

// Typed values: int as REG_DWORD, double as REG_SZ text "%f", text as REG_SZ. A reader leaves
// the caller's value alone when nothing fitting is stored (missing, another type, a DWORD
// shorter than 4 bytes), so the caller sets the default first; it still answers the read's
// status (0 when the value exists with another type).
TRV_BASE_API int trv_readKey(int& value, const char* valueName, const char* subKey, HKEY root);
TRV_BASE_API int trv_writeKey(int value, const char* valueName, const char* subKey, HKEY root);
TRV_BASE_API int trv_readKey(double& value, const char* valueName, const char* subKey, HKEY root);
TRV_BASE_API int trv_writeKey(double value, const char* valueName, const char* subKey, HKEY root);
TRV_BASE_API int trv_readKey(CString& value, const char* valueName, const char* subKey,
                             HKEY root);
// An empty text writes nothing and answers 0.
TRV_BASE_API int trv_writeKey(CString value, const char* valueName, const char* subKey, HKEY root);

// Deletes the value; the key stays.
TRV_BASE_API LONG trv_delKey(HKEY root, const char* subKey, const char* valueName);

// The name of the index-th subkey or value of the key (names of up to 131 characters).
// 1 when there is one; otherwise 0 and the name is left alone.
TRV_BASE_API int trv_enumKey(CString& name, DWORD index, const char* subKey, HKEY root);
TRV_BASE_API int trv_enumValue(CString& name, DWORD index, const char* subKey, HKEY root);
