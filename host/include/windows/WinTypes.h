/*
 * Supplies the scalar aliases, handle types, message box codes and locale helpers that the
 * Windows-style headers share. Module handles point to a struct that is only declared here, so
 * they are distinct pointer types that code can compare but not dereference. The locale helpers
 * nest: a primary language and a sublanguage pack into a LANGID, which forms the low half of an
 * LCID.
 */
#pragma once
#include <cstdint>

// Windows types and constants as the original 32-bit platform defines them: DWORD, LONG
// and UINT are 32 bits wide whatever the build's long is.
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using LCID = std::uint32_t;
using LANGID = std::uint16_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

// A module handle is the address at which the module is mapped, as on Windows.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using FARPROC = void (*)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Button sets are numbers, not single bits, so mask first and compare the whole field: MB_YESNO |
// MB_ICONQUESTION is 0x24, which gives 4 here and 0x20 under MB_ICONMASK.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Languages and locales.
constexpr LANGID LANG_NEUTRAL = 0x00;
constexpr LANGID LANG_GERMAN = 0x07;
constexpr LANGID LANG_ENGLISH = 0x09;
constexpr LANGID LANG_FRENCH = 0x0C;
constexpr LANGID LANG_ITALIAN = 0x10;
constexpr LANGID SUBLANG_DEFAULT = 0x01;
constexpr LANGID PRIMARYLANGID(LANGID lang) { return static_cast<LANGID>(lang & 0x3FF); }
constexpr LANGID SUBLANGID(LANGID lang) { return static_cast<LANGID>(lang >> 10); }
// The primary language must fit in the low 10 bits, or it runs into the sublanguage: German with
// the default sublanguage is (1 << 10) | 7 = 0x0407.
constexpr LANGID MAKELANGID(LANGID primary, LANGID sub) {
  return static_cast<LANGID>((sub << 10) | primary);
}
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid & 0xFFFF); }
// Widening before the shift keeps a large sort value from overflowing int.
constexpr LCID MAKELCID(LANGID lang, WORD sort) { return (static_cast<LCID>(sort) << 16) | lang; }

// Class identifiers.
struct _GUID {
  // The members add up to 16 bytes (4 + 2 + 2 + 8) without padding.
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using GUID = _GUID;
using CLSID = GUID;
