// Label data of laid meshes and mesh rows per viewport, nested in the owner's record.
//
//  #  item              DWG     DXF  read when
//  1  m_MBView          Int32   90   always
//  2  m_LocationMB      Double  40   always
//  3  m_LocationDist    Double  40   version > 108
//  4  m_LocationAngle   Double  40   version > 108
//  5  m_DistLabel       Double  40   always
//
// The writers always file items 3 and 4.
#include "TRV_CMeshRwPlData.h"

#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_nestedrecord.h"
#include "trv_recordframe.h"
#include "trv_utilities.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\nbmeshrwdbx";
// One flag for all objects of this type, handed to the check scope, which decides whether a check
// runs.
bool s_CheckRunning = false;

// The callers pass fixed line numbers, so the reported number does not move when the code does.
void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

}  // namespace

struct TRV_CMeshRwPlData::Record {
  static constexpr const char* kSource = ::kSource;

  // One template both reads and writes, so the order of the calls is the record layout; moving an
  // item breaks stored drawings.
  template <class Io, class Self>
  static void fields(Io& io, Self& data) {
    io.int32(90, data.m_MBView);
    io.real(40, data.m_LocationMB);
    // Writing ignores the version. Reading version 108 or older leaves distance and angle as they
    // are, 0.0 in a new object.
    if (!Io::kReading || io.version() > 108) {
      io.real(40, data.m_LocationDist);
      io.real(40, data.m_LocationAngle);
    }
    io.real(40, data.m_DistLabel);
  }
};

Acad::ErrorStatus TRV_CMeshRwPlData::dwgOutFields(AcDbDwgFiler* filer) const {
  // The version 0 drops nothing, because fields tests the version only while reading.
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshRwPlData::dwgInFields(AcDbDwgFiler* filer, long version) {
  // The record holds no version word, so the owner's version must be passed in.
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CMeshRwPlData::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, 0);
}

Acad::ErrorStatus TRV_CMeshRwPlData::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

void TRV_CMeshRwPlData::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  assertThat(m_MBView == TRV_CNBEnums::kPosTypeSize || m_MBView == TRV_CNBEnums::kPosType ||
                 m_MBView == TRV_CNBEnums::kOnlyPos || m_MBView == TRV_CNBEnums::kUndefined,
             "m_MBView == TRV_CNBEnums::kPosTypeSize || m_MBView == TRV_CNBEnums::kPosType || m_MBView == "
             "TRV_CNBEnums::kOnlyPos || m_MBView == TRV_CNBEnums::kUndefined",
             1317);
  // The bounds are exclusive, so FLT_MAX itself, an infinity or a NaN raises the box.
  assertThat(m_LocationMB > -FLT_MAX && m_LocationMB < FLT_MAX, "m_LocationMB > -FLT_MAX && m_LocationMB < FLT_MAX",
             1318);
  assertThat(m_LocationDist > -FLT_MAX && m_LocationDist < FLT_MAX,
             "m_LocationDist > -FLT_MAX && m_LocationDist < FLT_MAX", 1319);
  // The range is half open: 0 passes, a full turn does not, so angles must be normalised before
  // they are set.
  assertThat(m_LocationAngle >= 0. && m_LocationAngle < 2 * GL_PI, "m_LocationAngle >= 0. && m_LocationAngle < M_2PI",
             1320);
  assertThat(trvDBGChk(m_DistLabel) != 0, "trvDBGChk(m_DistLabel)", 1321);
}
