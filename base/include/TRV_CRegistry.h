#pragma once
// Dialog settings kept in the drawing: named value maps stored under "REGISTRY" in a
// dictionary the caller chooses, combined with the current user's registry.
#include <map>

#include "AcDbObject.h"
#include "CString.h"
#include "trv_base_api.h"

// One named value map: value names (ordered by their bytes) to int, double or text values.
class TRV_CRegistry : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CRegistry);

  // Kinds of a value, as filed.
  enum Kind { kInt = 0, kDouble = 1, kText = 2 };

  struct Entry {
    int kind = kInt;
    int intValue = 0;
    double doubleValue = 0.0;
    CString textValue;
  };

  TRV_CRegistry();
  ~TRV_CRegistry() override;

  // The entry of the name becomes one of the value's kind (write access required).
  void setValue(const CString& name, int value);
  void setValue(const CString& name, double value);
  void setValue(const CString& name, const CString& value);
  // False when the name has no entry; otherwise the entry's field of the asked kind (0, 0.0
  // or "" when the entry is of another kind) and true. Read access required.
  bool getValue(const CString& name, int& value) const;
  bool getValue(const CString& name, double& value) const;
  bool getValue(const CString& name, CString& value) const;

  const std::map<CString, Entry>& entries() const { return m_Entries; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  static constexpr Adesk::Int32 kRecordVersion = 1;
  static constexpr Adesk::UInt32 kEndMarker = 0xFE4198AB;

 private:
  const Entry* find(const CString& name) const;

  std::map<CString, Entry> m_Entries;
};

// The map of the name under "REGISTRY" of the dictionary, open for write, or null (no
// "REGISTRY", no such map, or an entry that is no map). The caller closes it.
TRV_CRegistry* trvFindRegistry(const CString& name, AcDbObjectId dictionaryId);
// As trvFindRegistry, creating "REGISTRY" and the map when they are missing.
TRV_CRegistry* trvGetOrCreateRegistry(const CString& name, AcDbObjectId dictionaryId);

// Writes the value into the drawing's map name (under dictionaryId) as valueName, and with
// alsoRegistry also under HKEY_CURRENT_USER\<keyPath>\dialogBoxName.
TRV_BASE_API void trv_writeRegistry(int value, const CString& name, const CString& valueName,
                                    const AcDbObjectId& dictionaryId, const CString& keyPath,
                                    bool alsoRegistry);
TRV_BASE_API void trv_writeRegistry(double value, const CString& name, const CString& valueName,
                                    const AcDbObjectId& dictionaryId, const CString& keyPath,
                                    bool alsoRegistry);
TRV_BASE_API void trv_writeRegistry(const CString& value, const CString& name,
                                    const CString& valueName, const AcDbObjectId& dictionaryId,
                                    const CString& keyPath, bool alsoRegistry);

// The value of the drawing's map, else the registry's (under the same key as the writer),
// else the default. With registryOnly the drawing is not asked.
TRV_BASE_API void trv_readRegistry(int& value, const CString& name, const CString& valueName,
                                   const AcDbObjectId& dictionaryId, const CString& keyPath,
                                   int defaultValue, bool registryOnly);
TRV_BASE_API void trv_readRegistry(double& value, const CString& name, const CString& valueName,
                                   const AcDbObjectId& dictionaryId, const CString& keyPath,
                                   double defaultValue, bool registryOnly);
TRV_BASE_API void trv_readRegistry(CString& value, const CString& name, const CString& valueName,
                                   const AcDbObjectId& dictionaryId, const CString& keyPath,
                                   const CString& defaultValue, bool registryOnly);
