#pragma once
// The bundled mesh sample, read with the classes of its records registered: the setup, the
// mesh fields, their styles and the mesh and reinforcement parameters.
#include <memory>
#include <string>

#include "AcDbDatabase.h"
#include "AcRxClass.h"
#include "DxfFile.h"
#include "HostReadReport.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CDictParam.h"
#include "TRV_CDictRcParam.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CMeshStyle.h"
#include "TRV_CObjSetup.h"
#include "TRV_CRcStyle.h"

inline std::string meshSamplePath() { return std::string(TRV_SOURCE_DIR) + "/examples/reinforcement-meshes.dxf"; }

inline std::unique_ptr<AcDbDatabase> readMeshSample(HostReadReport& report) {
  TRV_CObjSetup::rxInit();
  TRV_CAcMeshField::rxInit();
  TRV_CMeshStyle::rxInit();
  TRV_CGiWorldDraw::rxInit();
  TRV_CDictParam::rxInit();
  TRV_CDictRcParam::rxInit();
  TRV_CRcStyle::rxInit();
  acrxBuildClassHierarchy();
  return readDxfFile(meshSamplePath(), report);
}
