#pragma once
#include <algorithm>
#include <map>
#include <vector>

#include "AcDbHostApplicationServices.h"
#include "TRV_CMDIDataManager.h"

class AcDbDatabase;

// A value per drawing database. A null database means the host's working database; a
// database asked for the first time gets a copy of the default. The entry goes when the
// host destroys the database.
template <typename T>
class TRV_CDocData : public TRV_CDocDataBase {
 public:
  TRV_CDocData() : m_default() { trv_getMDIDataManager()->attach(this); }
  explicit TRV_CDocData(const T& defaultValue) : m_default(defaultValue) {
    trv_getMDIDataManager()->attach(this);
  }
  virtual ~TRV_CDocData() {
    TRV_CMDIDataManager::detachFromCurrent(this);
    delete m_pMap;
  }
  TRV_CDocData(const TRV_CDocData&) = delete;
  TRV_CDocData& operator=(const TRV_CDocData&) = delete;

  T& get(AcDbDatabase* db = nullptr) {
    if (db == nullptr) db = acdbHostApplicationServices()->workingDatabase();
    std::map<AcDbDatabase*, T>& values = map();
    auto it = values.find(db);
    if (it == values.end()) it = values.emplace(db, m_default).first;
    return it->second;
  }

  // Always the working database's value.
  void set(const T& value) {
    map()[acdbHostApplicationServices()->workingDatabase()] = value;
  }

  // A null database is taken as it is, not as the working database.
  void remove(AcDbDatabase* db) override {
    if (m_pMap != nullptr) m_pMap->erase(db);
  }

 protected:
  std::map<AcDbDatabase*, T>& map() {
    if (m_pMap == nullptr) m_pMap = new std::map<AcDbDatabase*, T>();
    return *m_pMap;
  }

  std::map<AcDbDatabase*, T>* m_pMap = nullptr;
  T m_default;
};

// A pointer per drawing database that owns the object: the object goes with its
// database's entry. When the holder itself goes first, the objects are left alone.
template <typename T>
class TRV_CDocDataP : public TRV_CDocData<T> {
 public:
  TRV_CDocDataP() : TRV_CDocData<T>(nullptr) {}
  explicit TRV_CDocDataP(const T& defaultValue) : TRV_CDocData<T>(defaultValue) {}

  void remove(AcDbDatabase* db) override {
    if (this->m_pMap == nullptr) return;
    auto it = this->m_pMap->find(db);
    if (it == this->m_pMap->end()) return;
    delete it->second;
    it->second = nullptr;
    this->m_pMap->erase(it);
  }

  // Deletes every value and forgets every entry, so that no entry is left pointing at a
  // deleted object (a module unloading releases its objects this way).
  void releaseAll() {
    if (this->m_pMap == nullptr) return;
    for (auto& entry : *this->m_pMap) {
      delete entry.second;
      entry.second = nullptr;
    }
    this->m_pMap->clear();
  }

  // The values of every database that has an entry, in map order.
  std::vector<T> getAllValues() {
    std::vector<T> values;
    if (this->m_pMap != nullptr)
      for (auto& entry : *this->m_pMap) values.push_back(entry.second);
    return values;
  }
};

// A per-drawing collection of objects (a set or list of pointers to database objects). An
// object that goes leaves the collections of every drawing without making an entry, so that
// one destroyed with its drawing brings no entry back; `live` drops the erased ones.
template <class Container>
class TRV_CDocObjects : public TRV_CDocData<Container> {
 public:
  void forget(const void* object) {
    if (this->m_pMap == nullptr) return;
    for (auto& entry : *this->m_pMap)
      std::erase_if(entry.second, [object](const auto* held) { return static_cast<const void*>(held) == object; });
  }
  // The drawing's collection (the working one for null) without its erased objects.
  Container& live(AcDbDatabase* db = nullptr) {
    Container& objects = this->get(db);
    std::erase_if(objects, [](const auto* held) { return held->isErased(); });
    return objects;
  }
};
