// A cross-slope band of more than a hundred points a side exploded into a drawing: the plain
// entities it gives go through DXF to an independent reader (ezdxf), which audits the file and
// finds them on the copy layer, one polyline per side through every point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "DrawingEntities.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "SymbolTableRecords.h"
#include "TRV_CObjSetup.h"
#include "TRV_CVQnb.h"
#include "WorkingDrawingTest.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

namespace {

class BandExplode : public testsupport::WorkingDrawingTest {};

TEST_F(BandExplode, TheExplodedBandIsReadByAnIndependentReader) {
  TRV_CObjSetup::rxInit();
  TRV_CVQnb::rxInit();
  acrxBuildClassHierarchy();
  trv_setupDictId(m_db);
  trv_setDwgScaleToSetup(1000.0, m_db);
  testsupport::addSymbolTableRecord<AcDbLayerTable, AcDbLayerTableRecord>(m_db, TRV_CVQnb::kExplodeLayer);

  TRV_CVQnb band;
  band.setQnbName("QNB");
  band.setTextSize(2.5);
  for (int i = 0; i <= 120; ++i) {
    const double station = i * 0.005;
    band.getPointMapLeft()[trvv_station_real2sword(station)] = new TRV_CVQnbPoint(i % 20 < 10 ? 2.5 : -2.5, station);
    band.getPointMapRight()[trvv_station_real2sword(station)] = new TRV_CVQnbPoint(-2.5, station);
  }
  AcDbVoidPtrArray entities;
  ASSERT_EQ(band.explode(entities), Acad::eOk);
  for (int i = 0; i < entities.length(); ++i)
    testsupport::appendEntity(m_db->modelSpaceId(), static_cast<AcDbEntity*>(entities[i]));

  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("band-explode-" + std::to_string(getpid()) + ".dxf")).string();
  std::string error;
  ASSERT_TRUE(writeDxfFile(*m_db, path, error)) << error;
  std::string output;
  const int status = testsupport::ezdxfAudit(
      path, output,
      "msp = doc.modelspace()\n"
      "kinds = {}\n"
      "for e in msp:\n"
      "    kinds[(e.dxftype(), e.dxf.layer)] = kinds.get((e.dxftype(), e.dxf.layer), 0) + 1\n"
      "print('kinds', sorted(kinds.items()))\n"
      "print('longest', max(len(list(p.vertices)) for p in msp.query('POLYLINE')))\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  // Per side a line and the zero line, five table lines; three texts per station, six labels;
  // the border and two legend lines.
  EXPECT_NE(output.find("kinds [(('LINE', 'T__QNB_COPY'), 3), (('POLYLINE', 'T__QNB_COPY'), 8), "
                        "(('TEXT', 'T__QNB_COPY'), 369)]"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("longest 121"), std::string::npos) << output;
}

}  // namespace
