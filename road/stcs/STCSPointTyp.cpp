/*
 * Translates point kinds and value relations to their enumerator names and back, and files a
 * value's relation by name instead of by number. The tables are indexed by enumerator value, so
 * their order must follow the enumerations. Renaming an entry would make names in existing
 * drawings unknown.
 */
#include "STCSPointTyp.h"

#include "trv_stcsrecord.h"

namespace {

const char* const kPointTypNames[] = {"kTRVV_singlePoint", "kTRVV_startPoint", "kTRVV_endPoint"};
// From kTRVV_undefRelation (-1) on.
const char* const kRelationNames[] = {"kTRVV_undefRelation", "kTRVV_relativ", "kTRVV_absolut",
                                      "kTRVV_global"};

// The index of the name that equals text, or -1.
template <std::size_t N>
int nameIndex(const char* const (&names)[N], const CString& text) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

CString trvvPointTypText(TRVV_STCS_POINT_TYP typ) {
  // Guards the table index, since the enumeration may hold any int.
  if (typ < kTRVV_singlePoint || typ > kTRVV_endPoint) return CString();
  return kPointTypNames[typ];
}

void trvvPointTypFromText(const CString& text, TRVV_STCS_POINT_TYP& typ) {
  const int index = nameIndex(kPointTypNames, text);
  if (index >= 0) typ = static_cast<TRVV_STCS_POINT_TYP>(index);
}

STCSPointTyp::~STCSPointTyp() = default;
STCSPointValueTyp::~STCSPointValueTyp() = default;

CString STCSPointValueTyp::getTypAsCString() const {
  if (m_Typ < kTRVV_undefRelation || m_Typ > kTRVV_global) return CString();
  // The enumeration starts at -1, so the index is shifted by one: kTRVV_relativ (0) is entry 1.
  return kRelationNames[m_Typ + 1];
}

void STCSPointValueTyp::setTypFromCString(const CString& text) {
  const int index = nameIndex(kRelationNames, text);
  // Undoes the shift: "kTRVV_global" is found at 3 and becomes 2.
  if (index >= 0) m_Typ = static_cast<TRVV_STCS_POINT_RELATION>(index - 1);
}

void STCSPointValueTyp::dwgOut(AcDbDwgFiler* filer) const {
  // A relation outside the enumeration is filed as an empty text, which matches no name on reading
  // and leaves the reader's value unchanged.
  kStcsFiled(filer->writeString(getTypAsCString()));
  kStcsFiled(filer->writeBoolean(m_QNB));
  kStcsFiled(filer->writeInt32(kStcsMarker));
}

bool STCSPointValueTyp::dwgIn(TRV_DwgItemReader& in, int version) {
  CString text;
  if (in.readString(text)) setTypFromCString(text);
  in.readBoolean(m_QNB);
  return trvStcsReadSubMarker(in, version) && in.ok();
}
