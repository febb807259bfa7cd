// An exploded gradient as an independent reader (ezdxf) sees it: plain DXF entities, all on
// the layer T__GRAD_COPY, the profile line one polyline whose two curves are bulged segments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DrawingEntities.h"
#include "DxfFile.h"
#include "EzdxfAudit.h"
#include "GradFixture.h"

namespace {

using GradientExplode = GradFixture;

TEST_F(GradientExplode, LeavesPlainEntitiesOnItsLayerThatEzdxfReads) {
  auto* grad = new TRV_CVGrad();
  twoCurves(*grad);
  const AcDbObjectId id = testsupport::appendEntityId(m_db->modelSpaceId(), grad);

  TRV_CVGrad* opened = nullptr;
  // Open for write because the gradient is erased after it has been exploded. Without the erase it
  // would remain in model space beside its pieces and could add its own kind and layer to the
  // lists checked below.
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
  AcDbVoidPtrArray exploded;
  ASSERT_EQ(opened->explode(exploded), Acad::eOk);
  ASSERT_EQ(opened->erase(), Acad::eOk);
  opened->close();
  // The exploded entities belong to no database until they are appended here; only then does
  // writeDxfFile find them in model space.
  for (void* entity : exploded) testsupport::appendEntity(m_db->modelSpaceId(), static_cast<AcDbEntity*>(entity));

  if (!testsupport::ezdxfAvailable())
    GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf)";
  const std::string path =
      (std::filesystem::temp_directory_path() / ("exploded-gradient-" + std::to_string(getpid()) + ".dxf")).string();
  std::string error, output;
  ASSERT_TRUE(writeDxfFile(*m_db, path, error)) << error;
  // The sets are sorted so that the printed lists do not depend on the order of the entities. A
  // vertex with a bulge other than 0 starts an arc segment, 0 a straight one.
  const int status = testsupport::ezdxfAudit(
      path, output,
      "msp = doc.modelspace()\n"
      "print('layers', sorted({e.dxf.layer for e in msp}))\n"
      "print('kinds', sorted({e.dxftype() for e in msp}))\n"
      "print('texts', len(msp.query('TEXT')), 'circles', len(msp.query('CIRCLE')))\n"
      "bulged = [p for p in msp.query('POLYLINE') if any(v.dxf.bulge for v in p.vertices)]\n"
      "print('bulged', len(bulged), sum(1 for v in bulged[0].vertices if v.dxf.bulge) if bulged else 0)\n");
  std::remove(path.c_str());
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("layers ['T__GRAD_COPY']"), std::string::npos) << output;
  EXPECT_NE(output.find("kinds ['CIRCLE', 'POLYLINE', 'TEXT']"), std::string::npos) << output;
  EXPECT_NE(output.find("texts 29 circles 2"), std::string::npos) << output;
  // One polyline has bulges, and two of its vertices carry one: one for each curve set by
  // twoCurves.
  EXPECT_NE(output.find("bulged 1 2"), std::string::npos) << output;
}

}  // namespace
