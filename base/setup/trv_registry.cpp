/*
 * Reads, writes, deletes and enumerates registry values, with typed forms for int, double and text
 * on top of two raw byte functions. Typed reads go through a self-freeing buffer that the raw read
 * allocates, then convert only if the stored type fits. Typed writes turn the value into bytes and
 * hand them to the raw write, which creates a missing key. Each call opens and closes its own key
 * handle, so no handle outlives a call.
 */
#include "trv_registry.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

namespace {

static_assert(sizeof(int) == 4, "a REG_DWORD holds the int's 4 bytes");

// Key and value names are at most 131 characters.
constexpr DWORD kNameBufferSize = 132;

// atof as the companions read the same values: "." is the decimal point whatever locale
// the process runs in.
double textToDouble(const char* text) {
  // Made on the first call and kept for the life of the process, so later conversions reuse it.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text, nullptr, cLocale);
}

// Opens the key for write and sets the value; `opened` tells whether the answer is the
// set's status or the open's.
LONG setValue(HKEY root, const char* subKey, const char* valueName, DWORD type, const BYTE* data,
              DWORD size, bool& opened) {
  HKEY key = nullptr;
  const LONG open = RegOpenKeyExA(root, subKey, 0, KEY_WRITE, &key);
  opened = open == ERROR_SUCCESS;
  if (!opened) return open;
  const LONG status = RegSetValueExA(key, valueName, 0, type, data, size);
  RegCloseKey(key);
  return status;
}

// Reads a value into a buffer of our own; the buffer is null for an empty value.
struct OwnedValue {
  ~OwnedValue() { delete[] data; }
  DWORD type = REG_NONE;
  DWORD size = 0;
  BYTE* data = nullptr;
};

// The null data pointer goes in by reference, which makes trv_readKey allocate; the struct's
// destructor then frees the buffer, also when the read fails.
LONG readOwned(OwnedValue& value, const char* valueName, const char* subKey, HKEY root) {
  return trv_readKey(root, subKey, valueName, &value.type, value.data, &value.size);
}

template <typename Enumerate>
int enumName(CString& name, const char* subKey, HKEY root, Enumerate enumerate) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  char buffer[kNameBufferSize];
  // Goes in as the buffer's capacity with the terminator and comes back as the name's length
  // without it, hence the explicit length for the CString.
  DWORD length = kNameBufferSize;
  const bool found = enumerate(key, buffer, &length) == ERROR_SUCCESS;
  if (found) name = CString(buffer, static_cast<int>(length));
  RegCloseKey(key);
  return found ? 1 : 0;
}

}  // namespace

// Tries the existing key first. Only a failed open leads to creating the key and a second try; a
// set that fails on an opened key returns its error at once.
LONG trv_writeKey(HKEY root, const char* subKey, const char* valueName, DWORD type,
                  const BYTE* data, DWORD size) {
  bool opened = false;
  const LONG status = setValue(root, subKey, valueName, type, data, size, opened);
  if (opened) return status;

  HKEY key = nullptr;
  DWORD disposition = 0;
  const LONG created = RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &key, &disposition);
  if (created != ERROR_SUCCESS) return created;
  RegCloseKey(key);

  return setValue(root, subKey, valueName, type, data, size, opened);
}

// With a null data pointer the buffer is allocated here and the caller must release it with
// delete[], even if the second query fails. A caller with its own buffer must pass its capacity in
// size.
LONG trv_readKey(HKEY root, const char* subKey, const char* valueName, DWORD* type, BYTE*& data,
                 DWORD* size) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, subKey, 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return status;

  DWORD localSize = 0;
  DWORD* answeredSize = size != nullptr ? size : &localSize;
  // What the caller's own buffer holds; the size query below overwrites it.
  const DWORD capacity = *answeredSize;

  status = RegQueryValueExA(key, valueName, nullptr, type, nullptr, answeredSize);
  // An empty value skips the second query, so a null data pointer stays null and the status is
  // still success.
  if (status == ERROR_SUCCESS && *answeredSize != 0) {
    if (data == nullptr) {
      // One byte more than the value, zeroed: text stays terminated even when it was
      // stored without its terminator.
      data = new BYTE[static_cast<std::size_t>(*answeredSize) + 1]();
    } else {
      *answeredSize = capacity;
    }
    // With a caller's buffer of 4 bytes and a value of 10, the first query answers 10, the
    // capacity 4 is put back, and this call returns ERROR_MORE_DATA instead of writing past the
    // buffer.
    status = RegQueryValueExA(key, valueName, nullptr, type, data, answeredSize);
  }
  RegCloseKey(key);
  return status;
}

int trv_readKey(int& value, const char* valueName, const char* subKey, HKEY root) {
  OwnedValue read;
  const LONG status = readOwned(read, valueName, subKey, root);
  // A value of another type or a shorter one leaves the caller's number as it was, yet the status
  // is still success; callers preset a default to notice this.
  if (status == ERROR_SUCCESS && read.type == REG_DWORD && read.size >= sizeof(int))
    std::memcpy(&value, read.data, sizeof(int));
  return status;
}

int trv_writeKey(int value, const char* valueName, const char* subKey, HKEY root) {
  BYTE bytes[sizeof(int)];
  std::memcpy(bytes, &value, sizeof(int));
  return trv_writeKey(root, subKey, valueName, REG_DWORD, bytes, sizeof(int));
}

int trv_readKey(double& value, const char* valueName, const char* subKey, HKEY root) {
  OwnedValue read;
  const LONG status = readOwned(read, valueName, subKey, root);
  // Text that does not start with a number also gives 0.0, as an empty value does; a type other
  // than REG_SZ leaves the caller's value alone.
  if (status == ERROR_SUCCESS && read.type == REG_SZ)
    value = read.data != nullptr ? textToDouble(reinterpret_cast<const char*>(read.data)) : 0.0;
  return status;
}

int trv_writeKey(double value, const char* valueName, const char* subKey, HKEY root) {
  // "%f" keeps six decimals only; the companions read and write the same text.
  CString text;
  text.Format("%f", value);
  // The size counts the terminator: 25.0 becomes "25.000000", 9 characters, stored as 10 bytes.
  return trv_writeKey(root, subKey, valueName, REG_SZ,
                      reinterpret_cast<const BYTE*>(static_cast<const char*>(text)),
                      static_cast<DWORD>(text.GetLength() + 1));
}

int trv_readKey(CString& value, const char* valueName, const char* subKey, HKEY root) {
  OwnedValue read;
  const LONG status = readOwned(read, valueName, subKey, root);
  if (status == ERROR_SUCCESS && read.type == REG_SZ)
    value = reinterpret_cast<const char*>(read.data);  // null (empty value) gives ""
  return status;
}

int trv_writeKey(CString value, const char* valueName, const char* subKey, HKEY root) {
  // An empty text writes nothing and reports success, so a value stored earlier stays.
  if (value.IsEmpty()) return ERROR_SUCCESS;
  return trv_writeKey(root, subKey, valueName, REG_SZ,
                      reinterpret_cast<const BYTE*>(static_cast<const char*>(value)),
                      static_cast<DWORD>(value.GetLength() + 1));
}

// Removes the one value; the key itself stays, even when it was the last value.
LONG trv_delKey(HKEY root, const char* subKey, const char* valueName) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, subKey, 0, KEY_WRITE, &key);
  if (status != ERROR_SUCCESS) return status;
  status = RegDeleteValueA(key, valueName);
  RegCloseKey(key);
  return status;
}

// Counting the index up from 0 until 0 is returned lists the subkeys. That 0 also stands for a key
// that does not open, and the name is then unchanged.
int trv_enumKey(CString& name, DWORD index, const char* subKey, HKEY root) {
  return enumName(name, subKey, root, [index](HKEY key, char* buffer, DWORD* length) {
    return RegEnumKeyExA(key, index, buffer, length, nullptr, nullptr, nullptr, nullptr);
  });
}

int trv_enumValue(CString& name, DWORD index, const char* subKey, HKEY root) {
  return enumName(name, subKey, root, [index](HKEY key, char* buffer, DWORD* length) {
    // Only the name is asked for; type and data are left out by the null arguments.
    return RegEnumValueA(key, index, buffer, length, nullptr, nullptr, nullptr, nullptr);
  });
}
