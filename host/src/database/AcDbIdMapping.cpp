/*
 * Records which object each source id was mapped to during a clone, together with the databases
 * and modes of that operation. Pairs are filed under their key id, looked up through a pair that
 * carries the key, and walked with an iterator.
 */
#include "AcDbIdMapping.h"

AcDbIdMapping::~AcDbIdMapping() = default;

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  if (pair.key().isNull()) return Acad::eNullObjectId;
  // A second pair with the same key replaces the first.
  m_pairs[pair.key()] = pair;
  return Acad::eOk;
}

// The pair is both question and answer: its key is looked up, and on a miss it stays as it was.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  auto it = m_pairs.find(pair.key());
  if (it == m_pairs.end()) return false;
  pair = it->second;
  return true;
}

bool AcDbIdMapping::del(AcDbObjectId key) { return m_pairs.erase(key) != 0; }

Acad::ErrorStatus AcDbIdMapping::destDb(AcDbDatabase*& db) const {
  db = m_destDb;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::origDb(AcDbDatabase*& db) const {
  db = m_origDb;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::deepCloneContext(AcDb::DeepCloneType& context) const {
  context = m_context;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::duplicateRecordCloning(AcDb::DuplicateRecordCloning& drc) const {
  drc = m_drc;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMapping::setDestDb(AcDbDatabase* db) {
  m_destDb = db;
  return Acad::eOk;
}

// The caller owns the iterator.
AcDbIdMappingIter* AcDbIdMapping::newIterator() const { return new AcDbIdMappingIter(*this); }

AcDbIdMappingIter::AcDbIdMappingIter(const AcDbIdMapping& mapping) : m_mapping(&mapping) { start(); }

AcDbIdMappingIter::~AcDbIdMappingIter() = default;

Acad::ErrorStatus AcDbIdMappingIter::iterateOn(const AcDbIdMapping& mapping) {
  m_mapping = &mapping;
  start();
  return Acad::eOk;
}

void AcDbIdMappingIter::start() {
  m_pairs = m_mapping->hostPairs();
  // Taken after the refill, since a position in the earlier contents would no longer be valid.
  m_position = m_pairs.begin();
}

bool AcDbIdMappingIter::done() const { return m_position == m_pairs.end(); }

// Returns false on stepping past the last pair, and further calls stay at the end.
bool AcDbIdMappingIter::next() {
  if (m_position == m_pairs.end()) return false;
  ++m_position;
  return m_position != m_pairs.end();
}

bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) const {
  if (m_position == m_pairs.end()) return false;
  pair = m_position->second;
  return true;
}
