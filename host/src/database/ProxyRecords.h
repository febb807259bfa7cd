#pragma once
// What both proxy classes share of the filing code: the DWG item copier (ProxyItemCopier.cpp)
// and the DXF proxy form (ProxyDxfForm.cpp).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AcDbProxyObject.h"

namespace host::proxy {

// Writes a kept item through the filer's typed call; references by handle are resolved in db.
Acad::ErrorStatus emit(const HostDwgItem& item, AcDbDatabase* db, AcDbDwgFiler* filer);
// Takes every item left in the filer from start on. A proxy's record can only be taken from
// the host's item filer, whose item types say what to read next.
Acad::ErrorStatus captureRest(AcDbDwgFiler* filer, std::size_t start, HostDwgItemFiler& copy);

// The DXF proxy form's own groups, written after the base class's part.
void writeProxyForm(const HostProxyRecord& record, AcDbDxfFiler* filer);
// The record from a DXF proxy form this host wrote, from its subclass marker at on; false for
// any other.
bool parseProxyForm(const std::vector<HostDxfItem>& all, std::size_t at, HostProxyRecord& record,
                    std::vector<std::uint8_t>& graphics);
// Kept DXF items through any DXF filer; references by handle are resolved in db.
Acad::ErrorStatus writeDxfItems(const std::vector<HostDxfItem>& items, AcDbDatabase* db, AcDbDxfFiler* filer);

}  // namespace host::proxy
