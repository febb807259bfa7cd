#pragma once
// Keys a dictionary's record gives more than once, in any letter case, as the DXF and the .cdw
// reader judge them: no writer files one, since the dictionary finds keys without regard to
// case. Which entry stands, which objects keep a key of their own and what the damage says are
// decided here alone, for both formats.
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbObjectId.h"

class AcDbDictionary;
class AcDbLayout;
class AcDbObject;

namespace host::files {

// Orders keys as a dictionary compares them: ASCII letters without regard to case.
struct KeyOrder {
  bool operator()(const std::string& a, const std::string& b) const;
};
// Whether two keys reach the same entry.
bool sameKey(const std::string& a, const char* b);
std::string layoutName(const AcDbLayout& layout);
// A dictionary of layouts: one that lists a layout, or nothing but proxies.
bool holdsLayouts(const AcDbDictionary& dictionary);

// A free key for an object the dictionary owns that a repeated key named: a layout's own name,
// else the key followed by -2, -3 ... `tried` keeps, per key, the number its search reached: the
// keys below it stay taken while entries are only added.
std::string keyOfItsOwn(const AcDbDictionary& dictionary, const std::string& key, const AcDbObject& object,
                        std::map<std::string, int, KeyOrder>& tried);

// One entry given under a repeated key: the key as spelled there, the handle as written and the
// object it reaches (null where the handle reaches none).
struct GivenEntry {
  std::string key;
  AcDbHandle handle;
  AcDbObjectId id;
};

// Judges a reader's repeated keys one after another, a dictionary's together: what the
// dictionary's entries name is counted once and kept as the entries change, so that each key
// costs what it gives.
class RepeatedKeys {
 public:
  // What the reader knows beyond the objects: the named-objects dictionary, whose ACAD_LAYOUT
  // entry names the dictionary of layouts; the types of records it keeps a handle of but no
  // object for (null for none); and whether layouts whose names differ in case alone may each
  // stand under its own name (a DXF file may hold them; the .cdw writer never lists two).
  RepeatedKeys(AcDbObjectId namedObjects, const std::map<AcDbHandle, std::string>* keptRecordTypes,
               bool layoutsOfNamesApartInCase)
      : m_namedObjects(namedObjects),
        m_keptRecordTypes(keptRecordTypes),
        m_layoutsOfNamesApartInCase(layoutsOfNamesApartInCase) {}

  struct Judged {
    std::string message;  // empty where no key is given twice after all
    // Layouts now listed under a key of their own, which they are to be named after.
    std::vector<std::pair<AcDbObjectId, std::string>> renamed;
  };
  // Of the entries of one key (in file order, the first spelling the key's), the one that suits
  // the dictionary best stands (the first of equals); another that names an object the
  // dictionary owns and lists nowhere else stays under a key of its own; the rest are dropped,
  // their objects as they came. The dictionary is open for write.
  Judged resolve(AcDbDictionary& dictionary, const std::vector<GivenEntry>& given);

 private:
  std::vector<GivenEntry> judgedEntries(const std::vector<GivenEntry>& given, AcDbObjectId dictionary) const;
  int rank(const AcDbDictionary& dictionary, const std::string& key, const GivenEntry& entry, bool layoutsHere,
           std::string& what) const;
  int naming(AcDbObjectId id) const;
  bool ownLayout(AcDbObjectId id) const;
  void count(const AcDbDictionary& dictionary);

  AcDbObjectId m_namedObjects;
  const std::map<AcDbHandle, std::string>* m_keptRecordTypes;
  bool m_layoutsOfNamesApartInCase;
  // Of the dictionary judged: how many of its entries name each object, and how many name a
  // layout it owns.
  AcDbObjectId m_dictionary;
  std::unordered_map<AcDbObjectId, int> m_entries;
  long m_ownLayouts = 0;
};

}  // namespace host::files
