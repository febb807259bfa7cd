// Text-block vectors and their record, nested in the owner's record without a version word.
//
//  #  item                DWG               DXF        read when
//  1  needed i, vector i  Boolean, Vector  90, 210    i < 6 from version 400, else i < 5;
//                                                     DWG: the vector only for a needed
//                                                     line or from version 602
//  2  normal              Vector3d          210        version >= 800
#include "TRV_CTextBlockVecs.h"

#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_recordframe.h"
#include "trv_recorditems.h"
#include "trv_utilities.h"
#include "trv_valueitems.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\NBDRAWMB";
constexpr TRV_FilingCheck filed(kSource);
// The single-precision tolerance of the normal's length.
constexpr double kEpsF = 1.1920928955078125e-3;

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

template <class In>
Acad::ErrorStatus readVecs(TRV_CTextBlockVecs& vecs, In& in, long version, bool vectorOfEveryLine) {
  const int lines = version >= 400 ? TRV_CTextBlockVecs::kNrOfLines : TRV_CTextBlockVecs::kNrOfLines - 1;
  for (int i = 0; i < lines; ++i) {
    in.flag(vecs.m_Needed[i]);
    // Records before 602 carry a vector only for the lines that were drawn.
    if (vectorOfEveryLine || vecs.m_Needed[i] != 0 || version > 601) in.readVector3d(vecs.m_Vector[i]);
  }
  if (version > 799) in.readVector3d(vecs.m_Normal);
  return in.status();
}

}  // namespace

TRV_CTextBlockVecs::TRV_CTextBlockVecs() : m_Needed{}, m_Normal(0.0, 0.0, 1.0) {}

int TRV_CTextBlockVecs::numberOfNeededVecs() const {
  int count = 0;
  for (int needed : m_Needed) count += needed != 0 ? 1 : 0;
  return count;
}

Acad::ErrorStatus TRV_CTextBlockVecs::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    for (int i = 0; i < kNrOfLines; ++i) {
      filed(filer->writeBoolean(m_Needed[i]));
      filed(filer->writeVector3d(m_Vector[i]));
    }
    filed(filer->writeVector3d(m_Normal));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CTextBlockVecs::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, Acad::eDwgObjectImproperlyRead, [&] {
    TRV_CValueDwgIn in(filer, kSource);
    return readVecs(*this, in, version, false);
  });
}

Acad::ErrorStatus TRV_CTextBlockVecs::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    for (int i = 0; i < kNrOfLines; ++i) {
      filed(filer->writeBoolean(trvDxfCode(90), m_Needed[i]));
      filed(filer->writeVector3d(trvDxfCode(210), m_Vector[i]));
    }
    filed(filer->writeVector3d(trvDxfCode(210), m_Normal));
    return filer->filerStatus();
  });
}

Acad::ErrorStatus TRV_CTextBlockVecs::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedRecord(this, kTrvNoOpenCheck, [&] {
    TRV_CValueDxfIn in(filer, kSource);
    return readVecs(*this, in, version, true);
  });
}

void TRV_CTextBlockVecs::check() const {
  if (DebugCheckActive == 0) return;
  const TRV_CCheckScope scope(s_CheckRunning);
  if (!scope.runs()) return;
  for (int i = 0; i < kNrOfLines; ++i) {
    assertThat(m_Needed[i] == Adesk::kTrue || m_Needed[i] == Adesk::kFalse,
               "m_Needed[i]==Adesk::kTrue || m_Needed[i]==Adesk::kFalse", __LINE__);
    assertThat(trvDBGChk(m_Vector[i]) != 0, "trvDBGChk (m_Vector[i])", __LINE__);
    assertThat(m_Vector[i].length() < 100000000., "m_Vector[i].length() < 100000000.", __LINE__);
  }
  assertThat(gl_equal(m_Normal.length(), 1., kEpsF), "EQUAL( m_Normal.length(), 1., GL_EPS_F )", __LINE__);
}
