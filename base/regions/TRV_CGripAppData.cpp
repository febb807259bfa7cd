/*
 * Supplies grips with index-carrying app data and converts between grip arrays and plain index or
 * point arrays. trvAddGripPoint takes its entries from a pool kept per database, where entry k has
 * index k, and reuses them from call to call; the pool frees them in remove or in its destructor.
 * Entries built from an index array belong to a hull instead, which deletes them itself and can
 * hand them on only by a move.
 */
#include "TRV_CGripAppData.h"

#include "TRV_CDrawScaler.h"
#include "trv_moduleglue.h"

TRV_CGripAppDataPool TRV_CGripAppData::ms_VecDataAppMDI TRV_INIT_ORDER(kTrvInitGripAppData);

TRV_CGripAppData::TRV_CGripAppData(int index) : m_Index(index) {}

TRV_CGripAppData::~TRV_CGripAppData() { delete m_pDimData; }

// Empties the array but keeps it allocated for the entry's next use; an entry that never had one
// stays without.
void TRV_CGripAppData::resetDimData() {
  if (m_pDimData != nullptr) m_pDimData->setLogicalLength(0);
}

std::vector<TRV_CGripAppData*>& TRV_CGripAppData::getVecDataApp() {
  return ms_VecDataAppMDI.get();
}

// ---- pool ----

TRV_CGripAppDataPool::~TRV_CGripAppDataPool() {
  if (m_pMap == nullptr) return;
  for (auto& entry : *m_pMap)
    for (TRV_CGripAppData* data : entry.second) delete data;
}

// Grips made by trvAddGripPoint hold plain pointers to these entries, so none of them may be used
// after this call for their database.
void TRV_CGripAppDataPool::remove(AcDbDatabase* db) {
  if (m_pMap == nullptr) return;
  auto it = m_pMap->find(db);
  if (it == m_pMap->end()) return;
  for (TRV_CGripAppData* data : it->second) delete data;
  // Erasing the map entry keeps the pool's destructor from deleting the same pointers again.
  m_pMap->erase(it);
}

// ---- hull ----

TRV_CGripAppDataHull::TRV_CGripAppDataHull() = default;

TRV_CGripAppDataHull::~TRV_CGripAppDataHull() { freeEntries(); }

TRV_CGripAppDataHull::TRV_CGripAppDataHull(TRV_CGripAppDataHull&& other) noexcept
    : m_AppData(other.m_AppData) {
  // The array copy duplicated the pointers only. Emptying the source leaves one owner, so its
  // destructor deletes nothing.
  other.m_AppData.setLogicalLength(0);
}

TRV_CGripAppDataHull& TRV_CGripAppDataHull::operator=(TRV_CGripAppDataHull&& other) noexcept {
  // Without this test a self-move would delete the very entries it is meant to keep.
  if (this != &other) {
    freeEntries();
    m_AppData = other.m_AppData;
    other.m_AppData.setLogicalLength(0);
  }
  return *this;
}

void TRV_CGripAppDataHull::freeEntries() {
  for (int i = 0; i < m_AppData.length(); ++i) {
    // The array stores void pointers; the cast is what makes delete run the destructor, which
    // frees the dimension data.
    delete static_cast<TRV_CGripAppData*>(m_AppData[i]);
    m_AppData[i] = nullptr;
  }
  m_AppData.setLogicalLength(0);
}

// ---- conversions ----

AcDbGripData& trvAddGripPoint(AcDbGripDataPtrArray& grips, const AcGePoint3d& point, int scaled) {
  AcGePoint3d at = point;
  if (scaled == 1) at.transformBy(TRV_CDrawScaler::getScaleMatrix());
  const int index = grips.length();
  // With three grips already in the array and one pool entry, index is 3: the loop adds entries 1,
  // 2 and 3, and the new grip gets entry 3.
  std::vector<TRV_CGripAppData*>& pool = TRV_CGripAppData::getVecDataApp();
  // Grips the caller appended by other means have no entry yet; entry k must carry index k.
  while (static_cast<int>(pool.size()) <= index)
    pool.push_back(new TRV_CGripAppData(static_cast<int>(pool.size())));
  TRV_CGripAppData* data = pool[index];
  // The entry may have served an earlier grip list, so its old dimension data is dropped before
  // the new grip shows it.
  data->resetDimData();
  auto* grip = new AcDbGripData(at, data);
  grips.append(grip);
  return *grip;
}

// A missing entry gives -1, which names no grip: entry k of the output still stands for
// entry k of the input, which the callers hand on side by side.
void trvCopyAppData2IntArray(const AcDbVoidPtrArray& appData, AcDbIntArray& indices) {
  for (int i = 0; i < appData.length(); ++i) {
    const auto* data = static_cast<const TRV_CGripAppData*>(appData[i]);
    indices.append(data != nullptr ? data->index() : -1);
  }
}

void trvCopyGripData2PtArray(const AcDbGripDataPtrArray& grips, AcGePoint3dArray& points) {
  for (int i = 0; i < grips.length(); ++i) points.append(grips[i]->gripPoint());
}

// The new entries are appended to what the hull already holds and become its property. An index of
// -1 is carried over like any other.
void trvCopyIntArray2AppData(const AcDbIntArray& indices, TRV_CGripAppDataHull& hull) {
  for (int i = 0; i < indices.length(); ++i)
    hull.getGripAddData().append(new TRV_CGripAppData(indices[i]));
}
