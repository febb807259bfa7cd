/*
 * Checks the registry helpers for typed and raw reading, typed writing, deletion and enumeration
 * against a store file in a fresh temporary folder. The fixture sets the store path before each
 * test and resets it before removing the folder, so no test sees another's values. Raw values go
 * in through direct registry calls and stored bytes come back through the allocating raw reader,
 * which lets the typed writers and readers be checked separately as well as in a round trip. Many
 * checks start from a recognisable value in the output variable, to tell "left alone" from
 * "overwritten".
 */
#include "trv_registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Nothing creates this key in advance; the first write or store() of a test does.
const char* const kKey = "SOFTWARE\\Tarvos\\Tarplan\\16.5\\TARPLAN\\Setup";

// Each test keeps the current user's registry in a file of its own.
class trv_registryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::temp_directory_path() / "trv-registry-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer;
    // the unique name keeps parallel runs apart.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    m_folder = folder;
    host::registry::setStorePath((m_folder / "registry.reg").string());
  }
  void TearDown() override {
    host::registry::setStorePath("");
    // With an error code remove_all reports a failed cleanup there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // Stores raw bytes without going through the helpers under test.
  static void store(const char* key, const char* name, DWORD type, const std::vector<BYTE>& bytes) {
    HKEY handle = nullptr;
    // Opens the key or creates it. A failed assertion leaves only this helper, not the calling
    // test, which then fails but runs on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    // The byte count is passed as it is and no terminator is added, so tests can store text with
    // one, without one, or no bytes at all.
    ASSERT_EQ(RegSetValueExA(handle, name, 0, type, bytes.data(),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(handle);
  }
  // The length of the string decides about the terminator: std::string("12", 3) gives three bytes
  // including the zero, std::string("abc") gives three without one.
  static std::vector<BYTE> bytesOf(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
  }
  // Copies the int in the machine's own byte order, the form a REG_DWORD has in memory.
  static std::vector<BYTE> bytesOf(int value) {
    std::vector<BYTE> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  }
  // Type and bytes as stored, read through the allocating raw reader.
  static LONG stored(const char* key, const char* name, DWORD& type, std::vector<BYTE>& bytes) {
    // A null pointer makes the raw reader allocate the buffer with new[]; it is released below
    // with delete[].
    BYTE* data = nullptr;
    DWORD size = 0;
    const LONG status = trv_readKey(HKEY_CURRENT_USER, key, name, &type, data, &size);
    // After a failure or for an empty value the pointer is still null; the size is then ignored
    // and the result is empty.
    bytes.assign(data, data + (data != nullptr ? size : 0));
    delete[] data;
    return status;
  }
  // Opening, unlike creating, leaves a missing key missing, so the check does not change what it
  // checks.
  static bool keyExists(const char* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
      return false;
    RegCloseKey(handle);
    return true;
  }

  fs::path m_folder;
};

TEST_F(trv_registryTest, TypedWritersStoreTheirFormAndReadBack) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  ASSERT_EQ(trv_writeKey(5, "Int", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  // The smallest int has only its sign bit set, which must survive the way through the unsigned
  // DWORD.
  ASSERT_EQ(trv_writeKey(INT_MIN, "IntMin", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  ASSERT_EQ(trv_writeKey(0.5, "Half", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  ASSERT_EQ(trv_writeKey(-1234.5678, "Negative", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  // An exact tie in the seventh decimal: the original runtime rounds it away from zero.
  ASSERT_EQ(trv_writeKey(0.0078125, "Tie", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  // The character above ASCII must stay a single byte. The space after it also ends the hex
  // escape, which would otherwise take in the digits.
  ASSERT_EQ(trv_writeKey(CString("Stahl \xF8 12"), "Text", kKey, HKEY_CURRENT_USER),
            ERROR_SUCCESS);
  // Lengths include the terminator: "0.500000" has eight characters and is stored as nine bytes.
  // Doubles are text with six decimals; rounding the tie to even would give 0.007812 instead of
  // 0.007813.
  const Case cases[] = {
      {"Int", REG_DWORD, bytesOf(5)},
      {"IntMin", REG_DWORD, bytesOf(INT_MIN)},
      {"Half", REG_SZ, bytesOf(std::string("0.500000", 9))},
      {"Negative", REG_SZ, bytesOf(std::string("-1234.567800", 13))},
      {"Tie", REG_SZ, bytesOf(std::string("0.007813", 9))},
      {"Text", REG_SZ, bytesOf(std::string("Stahl \xF8 12", 11))},
  };
  for (const Case& c : cases) {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    EXPECT_EQ(stored(kKey, c.name, type, bytes), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }

  int number = 0;
  EXPECT_EQ(trv_readKey(number, "IntMin", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(number, INT_MIN);
  double real = 0.0;
  EXPECT_EQ(trv_readKey(real, "Negative", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  // Six decimals hold this number completely, so the way through text loses nothing.
  EXPECT_DOUBLE_EQ(real, -1234.5678);
  CString text;
  EXPECT_EQ(trv_readKey(text, "Text", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_STREQ(text, "Stahl \xF8 12");
}

// Readers are called with the default already in the value: whatever does not fit leaves it.
TEST_F(trv_registryTest, TypedReadersKeepTheCallersValueWhenNothingFits) {
  store(kKey, "Text12", REG_SZ, bytesOf(std::string("12", 3)));
  store(kKey, "Dword", REG_DWORD, bytesOf(7));
  store(kKey, "Binary", REG_BINARY, bytesOf(7));
  // Two bytes where a DWORD has four; the type alone must not satisfy the int reader.
  store(kKey, "ShortDword", REG_DWORD, {1, 0});
  // The text is a valid number on purpose: a reader that accepted this type would give 2.5 instead
  // of keeping -1.0.
  store(kKey, "Expand", REG_EXPAND_SZ, bytesOf(std::string("2.5", 4)));

  struct Case {
    const char* name;
    const char* key;
    LONG status;
  };
  const Case cases[] = {
      {"Missing", kKey, ERROR_FILE_NOT_FOUND},
      {"Text12", "SOFTWARE\\NoSuchKey", ERROR_FILE_NOT_FOUND},
      {"Text12", kKey, ERROR_SUCCESS},      // int and double from another type
      {"Dword", kKey, ERROR_SUCCESS},       // double and text from a DWORD
      {"Binary", kKey, ERROR_SUCCESS},      // no reader takes binary data
      {"ShortDword", kKey, ERROR_SUCCESS},  // too short for an int
      {"Expand", kKey, ERROR_SUCCESS},      // only REG_SZ is text
  };
  for (const Case& c : cases) {
    const bool intFits = std::strcmp(c.name, "Dword") == 0;
    // "Text12" occurs twice, once under a key that does not exist, so the name alone does not
    // decide; the expected status does.
    const bool textFits = std::strcmp(c.name, "Text12") == 0 && c.status == ERROR_SUCCESS;
    int number = -1;
    double real = -1.0;
    CString text = "default";
    // A value of the wrong type still answers ERROR_SUCCESS, so a caller cannot tell from the
    // status whether its default was replaced.
    EXPECT_EQ(trv_readKey(number, c.name, c.key, HKEY_CURRENT_USER), c.status) << c.name;
    EXPECT_EQ(trv_readKey(real, c.name, c.key, HKEY_CURRENT_USER), c.status) << c.name;
    EXPECT_EQ(trv_readKey(text, c.name, c.key, HKEY_CURRENT_USER), c.status) << c.name;
    EXPECT_EQ(number, intFits ? 7 : -1) << c.name;
    EXPECT_EQ(real, textFits ? 12.0 : -1.0) << c.name;
    EXPECT_STREQ(text, textFits ? "12" : "default") << c.name;
  }
}

TEST_F(trv_registryTest, DoubleReadsTheTextAsAtofDoes) {
  // Leading blanks are skipped and reading stops at the first character that does not belong to a
  // number: "3.25cm" gives 3.25, and "1,5" gives 1.0 because the comma ends it.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.000000", 1.0}, {"  -2.75", -2.75}, {"3.25cm", 3.25}, {"1,5", 1.0},
      {"abc", 0.0},      {"", 0.0},          {"1e3", 1000.0},
  };
  for (const auto& c : cases) {
    store(kKey, "Value", REG_SZ, bytesOf(std::string(c.text, std::strlen(c.text) + 1)));
    // Starting from -1.0 shows that "abc" and the empty text really write 0.0 rather than leave
    // the value alone.
    double value = -1.0;
    EXPECT_EQ(trv_readKey(value, "Value", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // An empty REG_SZ (not even a terminator) is an empty text as well.
  store(kKey, "Empty", REG_SZ, {});
  // Unlike a missing value, an empty one replaces both defaults.
  double value = -1.0;
  CString text = "default";
  EXPECT_EQ(trv_readKey(value, "Empty", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(trv_readKey(text, "Empty", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(value, 0.0);
  EXPECT_STREQ(text, "");
}

TEST_F(trv_registryTest, WriteCreatesAMissingKeyAndOverwritesLater) {
  const char* deep = "SOFTWARE\\Companion\\Dialogs\\Bars";
  // The parent is absent too, so the write below has to create more than the last level of the
  // path.
  ASSERT_FALSE(keyExists("SOFTWARE\\Companion"));
  EXPECT_EQ(trv_writeKey(3, "Count", deep, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_TRUE(keyExists(deep));
  EXPECT_EQ(trv_writeKey(4, "Count", deep, HKEY_CURRENT_USER), ERROR_SUCCESS);
  int count = 0;
  EXPECT_EQ(trv_readKey(count, "Count", deep, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(count, 4);
  // A write that cannot create the key answers the creation's failure.
  EXPECT_EQ(trv_writeKey(1, "Count", "A\\\\B", HKEY_CURRENT_USER), ERROR_INVALID_PARAMETER);
}

TEST_F(trv_registryTest, EmptyTextWritesNothing) {
  ASSERT_EQ(trv_writeKey(CString("kept"), "Name", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  // Skipping the write counts as success, and the earlier text stays; empty text therefore cannot
  // be used to clear a value.
  EXPECT_EQ(trv_writeKey(CString(), "Name", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  CString text;
  EXPECT_EQ(trv_readKey(text, "Name", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_STREQ(text, "kept");

  // The text is tested before the key is created, so not even an empty key appears.
  EXPECT_EQ(trv_writeKey(CString(), "Name", "SOFTWARE\\Untouched", HKEY_CURRENT_USER), 0);
  EXPECT_FALSE(keyExists("SOFTWARE\\Untouched"));
}

TEST_F(trv_registryTest, RawReadAllocatesATerminatedBuffer) {
  // Text stored without its terminator still reads as terminated text.
  store(kKey, "Bare", REG_SZ, bytesOf(std::string("abc")));
  DWORD type = REG_NONE;
  DWORD size = 0;
  BYTE* data = nullptr;
  ASSERT_EQ(trv_readKey(HKEY_CURRENT_USER, kKey, "Bare", &type, data, &size), ERROR_SUCCESS);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(type, REG_SZ);
  // The size counts the three stored bytes only; the terminator in the buffer comes on top of it.
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(data), "abc");
  delete[] data;

  CString text;
  EXPECT_EQ(trv_readKey(text, "Bare", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_STREQ(text, "abc");

  // Nothing to allocate for an empty value, and nothing for a missing one.
  store(kKey, "Empty", REG_BINARY, {});
  for (const char* name : {"Empty", "Missing"}) {
    // The pointer must be null again on each pass: the one freed above would otherwise be taken
    // for a caller's buffer.
    data = nullptr;
    // With a null pointer the incoming size is no capacity, so a leftover number must not cause an
    // allocation.
    size = 99;
    const LONG expected = std::strcmp(name, "Empty") == 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(trv_readKey(HKEY_CURRENT_USER, kKey, name, &type, data, &size), expected) << name;
    EXPECT_EQ(data, nullptr) << name;
  }
}

TEST_F(trv_registryTest, RawReadKeepsToTheCallersBuffer) {
  store(kKey, "Value", REG_BINARY, {1, 2, 3, 4, 5, 6});
  struct Case {
    DWORD capacity;
    LONG status;
  };
  // Too small, zero, exact and roomy. A zero capacity with a real pointer is a buffer that is too
  // small, not a request to allocate.
  for (const Case c : {Case{4, ERROR_MORE_DATA}, Case{0, ERROR_MORE_DATA},
                       Case{6, ERROR_SUCCESS}, Case{8, ERROR_SUCCESS}}) {
    // The filler differs from the stored bytes, so any stray write shows.
    std::vector<BYTE> buffer(10, 0xEE);
    BYTE* data = buffer.data();
    // The size goes in as the capacity and comes out as the stored length: 4 becomes 6 together
    // with ERROR_MORE_DATA, which tells the caller how much room is needed.
    DWORD size = c.capacity;
    DWORD type = REG_NONE;
    EXPECT_EQ(trv_readKey(HKEY_CURRENT_USER, kKey, "Value", &type, data, &size), c.status)
        << c.capacity;
    // The reader takes the pointer by reference and must not exchange it for a buffer of its own.
    EXPECT_EQ(data, buffer.data());
    EXPECT_EQ(size, 6u) << c.capacity;
    EXPECT_EQ(type, REG_BINARY);
    // Nothing beyond the capacity is touched, and nothing at all when the value does not fit.
    const std::vector<BYTE> expected =
        c.status == ERROR_SUCCESS ? std::vector<BYTE>{1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE}
                                  : std::vector<BYTE>(10, 0xEE);
    EXPECT_EQ(buffer, expected) << c.capacity;
  }
}

TEST_F(trv_registryTest, DeleteRemovesTheValueAndKeepsTheKey) {
  ASSERT_EQ(trv_writeKey(1, "Gone", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  ASSERT_EQ(trv_writeKey(2, "Stays", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(trv_delKey(HKEY_CURRENT_USER, kKey, "Gone"), ERROR_SUCCESS);
  // A value already deleted and a key that never existed give the same status.
  EXPECT_EQ(trv_delKey(HKEY_CURRENT_USER, kKey, "Gone"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(trv_delKey(HKEY_CURRENT_USER, "SOFTWARE\\NoSuchKey", "Gone"), ERROR_FILE_NOT_FOUND);

  int value = -1;
  EXPECT_EQ(trv_readKey(value, "Gone", kKey, HKEY_CURRENT_USER), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, -1);
  // The neighbouring value can only be read if the key itself has survived the deletion.
  EXPECT_EQ(trv_readKey(value, "Stays", kKey, HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(value, 2);
}

TEST_F(trv_registryTest, EnumeratorsNameEachEntryAndStopAfterTheLast) {
  const char* root = "SOFTWARE\\Companion";
  // 131 characters and the terminator just fill the 132-character buffer; one character more does
  // not fit.
  const std::string longest(131, 'L');
  const std::string tooLong(132, 'M');
  // Each name becomes both a subkey and a value of the root, so one list of expectations serves
  // both enumerators. "beta" is stored before "Alpha" but expected after it, so the order of
  // writing does not count.
  for (const std::string& sub : {std::string("beta"), std::string("Alpha"), longest, tooLong}) {
    store((std::string(root) + "\\" + sub).c_str(), "x", REG_DWORD, bytesOf(0));
    store(root, sub.c_str(), REG_DWORD, bytesOf(0));
  }
  // Names in the store's order; a name too long for the 132-character buffer is not found.
  const std::vector<std::string> expected = {"Alpha", "beta", longest, ""};
  for (auto enumerate : {&trv_enumKey, &trv_enumValue}) {
    // Indexes 0 to 2 are found, 3 is the name that is too long and 4 lies past the end. The last
    // two both answer 0 and leave the name alone, so the result does not tell them apart.
    for (DWORD index = 0; index < 5; ++index) {
      CString name = "unchanged";
      const bool found = index < 3;
      EXPECT_EQ(enumerate(name, index, root, HKEY_CURRENT_USER), found ? 1 : 0) << index;
      EXPECT_STREQ(name, found ? expected[index].c_str() : "unchanged") << index;
    }
    // A missing key answers like an index past the end.
    CString name = "unchanged";
    EXPECT_EQ(enumerate(name, 0, "SOFTWARE\\NoSuchKey", HKEY_CURRENT_USER), 0);
    EXPECT_STREQ(name, "unchanged");
  }
}

}  // namespace
