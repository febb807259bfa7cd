#pragma once
// What the records of the road's entities share: the end of the version item (a newer record
// becomes a proxy, an older one is warned of), bounded counts and lists of references read
// alike from DWG and DXF, and the status a record answers when it stopped at a bad item.
#include <vector>

#include "AcDbObjectId.h"
#include "AcadStatus.h"
#include "AdeskTypes.h"
#include "trv_recorditems.h"
#include "trv_road.h"
#include "trv_utilities.h"

// The version the road's entities write.
inline constexpr Adesk::Int32 kTrvRoadVersion = 105;

// The filer's own failure, else `damaged` (67 from DWG readers, 52 from DXF readers).
inline Acad::ErrorStatus trvRoadDamaged(Acad::ErrorStatus filerStatus, Acad::ErrorStatus damaged) {
  return filerStatus != Acad::eOk ? filerStatus : damaged;
}

// eOk when the record reads on after its version item; otherwise what the reader answers.
inline Acad::ErrorStatus trvRoadVersionRead(bool read, Adesk::Int32 version, Acad::ErrorStatus filerStatus,
                                            Acad::ErrorStatus damaged) {
  if (!read) return trvRoadDamaged(filerStatus, damaged);
  if (version > kTrvRoadVersion) return Acad::eMakeMeProxy;
  trv_warnOnNewVersion(version, kTrvRoadVersion, kTrvRoadCompanion);
  return Acad::eOk;
}

// A count, bounded, then that many entries read by `entry`; false once the record failed.
template <class Reader, class Entry>
bool trvReadCounted(Reader& in, Entry entry) {
  Adesk::Int32 count = 0;
  if (in.readInt32(count) && !trvCountFits(count)) in.fail();
  for (Adesk::Int32 i = 0; in.ok() && i < count; ++i) entry();
  return in.ok();
}

// A reference item: a soft pointer in DWG, an object id in DXF.
inline bool trvReadRoadId(TRV_DwgItemReader& in, AcDbObjectId& id) { return in.readSoftPointer(id); }
inline bool trvReadRoadId(TRV_DxfItemReader& in, AcDbObjectId& id) { return in.readObjectId(id); }

// A count, then that many references, appended; false once the record failed.
template <class Reader>
bool trvReadRoadIds(Reader& in, std::vector<AcDbObjectId>& ids) {
  return trvReadCounted(in, [&] {
    AcDbObjectId id;
    if (trvReadRoadId(in, id)) ids.push_back(id);
  });
}
