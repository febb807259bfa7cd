#pragma once
// What the DXF file layer asks of proxies, in one place.
#include <cstdint>
#include <string>
#include <vector>

#include "HostDxfItemFiler.h"

class AcDbObject;
class AcRxClass;

// The class a proxy stands for, as the CLASSES section names it.
struct DxfProxyClass {
  std::string className, dxfName, appName;
  int proxyFlags = 0;
  bool isEntity = false;
};

bool dxfIsProxy(const AcDbObject* object);
// The record name a proxy is written under: its original one when it keeps DXF items, else
// the proxy form's (ACAD_PROXY_OBJECT / ACAD_PROXY_ENTITY).
std::string dxfProxyRecordName(const AcDbObject* proxy);
// Whether the proxy's kept groups begin with a damaged owner group (330 of no handle), which
// is written as it came in place of the owner the proxy has.
bool dxfProxyHoldsItsOwnerGroup(const AcDbObject* object);
// False when the proxy names no class of its own (a record of a type without a class entry).
bool dxfProxyClass(const AcDbObject* proxy, DxfProxyClass& out);

// A proxy of the record, outside any database; the caller puts it in place of the object
// that could not read it (dxfReplaceWithProxy) or adds it.
AcDbObject* dxfMakeProxy(const DxfProxyClass& cls, std::vector<HostDxfItem> items,
                         std::vector<std::uint8_t> graphics);
bool dxfReplaceWithProxy(AcDbObject* resident, AcDbObject* proxy);
// Reads the entity part of a proxy entity's kept items, so that it shows on its layer and
// in its colour; the record itself stays as kept.
void dxfReadProxyEntityPart(AcDbObject* proxy, AcDbDatabase* db);
// The class of the name, loading its application's module on demand; null when unknown.
AcRxClass* dxfDemandLoadClass(const std::string& className, const std::string& appName);
