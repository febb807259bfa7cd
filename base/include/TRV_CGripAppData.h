#pragma once
// Grips identified by index: the application data that carries a grip's index through the
// host's grip-data protocol, the per-document pool of such data, a scope that owns a
// temporary array of them, and the conversions between grip records, application data,
// indices and points.
#include <vector>

#include "AcDbGripData.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "TRV_CDocData.h"
#include "trv_base_api.h"

class TRV_CGripAppDataPool;

class TRV_BASE_API TRV_CGripAppData {
 public:
  explicit TRV_CGripAppData(int index);
  ~TRV_CGripAppData();
  TRV_CGripAppData(const TRV_CGripAppData&) = delete;
  TRV_CGripAppData& operator=(const TRV_CGripAppData&) = delete;

  int index() const { return m_Index; }
  double scale() const { return m_Scale; }
  void setScale(double scale) { m_Scale = scale; }
  // The list object is this object's; the records in it are not.
  AcDbDimDataPtrArray* dimData() const { return m_pDimData; }
  // Empties the list, if there is one, without deleting its records.
  void resetDimData();

  // The pool of the working database: entry k carries index k.
  static std::vector<TRV_CGripAppData*>& getVecDataApp();

  static TRV_CGripAppDataPool ms_VecDataAppMDI;

 private:
  Adesk::Int32 m_Index;
  double m_Scale = 1.0;
  AcDbDimDataPtrArray* m_pDimData = nullptr;
};

// The per-document pool; it deletes a document's entries when the document goes.
class TRV_BASE_API TRV_CGripAppDataPool : public TRV_CDocData<std::vector<TRV_CGripAppData*>> {
 public:
  TRV_CGripAppDataPool() = default;
  ~TRV_CGripAppDataPool() override;
  void remove(AcDbDatabase* db) override;
};

// Owns the application data appended to its array for the time of a scope. Moved, never
// copied: two hulls must not delete the same entries.
class TRV_BASE_API TRV_CGripAppDataHull {
 public:
  TRV_CGripAppDataHull();
  ~TRV_CGripAppDataHull();
  TRV_CGripAppDataHull(TRV_CGripAppDataHull&& other) noexcept;
  TRV_CGripAppDataHull& operator=(TRV_CGripAppDataHull&& other) noexcept;
  TRV_CGripAppDataHull(const TRV_CGripAppDataHull&) = delete;
  TRV_CGripAppDataHull& operator=(const TRV_CGripAppDataHull&) = delete;

  // The array to pass as the application data of a grip move.
  AcDbVoidPtrArray& getGripAddData() { return m_AppData; }
  operator const AcDbVoidPtrArray&() const { return m_AppData; }  // NOLINT: passed as the array

 private:
  void freeEntries();

  AcDbVoidPtrArray m_AppData;
};

// Appends a grip record at the point (scaled by the drawing scaler's matrix when scaled is
// 1) whose application data is the pool entry of its index; answers the record, so that
// the caller can set callbacks on it. The array's owner owns the record.
TRV_BASE_API AcDbGripData& trvAddGripPoint(AcDbGripDataPtrArray& grips, const AcGePoint3d& point,
                                           int scaled);
// None of these empties its output first.
TRV_BASE_API void trvCopyAppData2IntArray(const AcDbVoidPtrArray& appData, AcDbIntArray& indices);
TRV_BASE_API void trvCopyGripData2PtArray(const AcDbGripDataPtrArray& grips,
                                          AcGePoint3dArray& points);
TRV_BASE_API void trvCopyIntArray2AppData(const AcDbIntArray& indices, TRV_CGripAppDataHull& hull);
