// Text-block vectors and their record, nested in the owner's record without a version word.
//
//  #  item                DWG                 DXF            read when
//  1  needed i, vector i  Boolean, Vector3d  90 Bool, 210  i < 6 from version 400, else i < 5;
//                                                          DXF: the flag's low 16 bits;
//                                                          DWG: the vector only for a needed
//                                                          line or from version 602
//  2  normal              Vector3d           210           version >= 800
#include "TRV_CTextBlockVecs.h"

#include <cstdint>

#include "HostReadNotices.h"
#include "gl_tolerances.h"
#include "trv_checkscope.h"
#include "trv_moduleglue.h"
#include "trv_utilities.h"
#include "trv_valuerecordfields.h"

namespace {

constexpr const char* kSource = "\\src\\b\\DBX\\NBDRAWMB";
// The single-precision tolerance of the normal's length.
constexpr double kEpsF = 1.1920928955078125e-3;

bool s_CheckRunning = false;

void assertThat(bool holds, const char* text, int line) {
  if (!holds) trvAssertFailed(text, kSource, line);
}

}  // namespace

TRV_CTextBlockVecs::TRV_CTextBlockVecs() : m_Needed{}, m_Normal(0.0, 0.0, 1.0) {}

int TRV_CTextBlockVecs::numberOfNeededVecs() const {
  int count = 0;
  for (int needed : m_Needed) count += needed != 0 ? 1 : 0;
  return count;
}

struct TRV_CTextBlockVecs::Record {
  static constexpr const char* kSource = ::kSource;

  template <class Io, class Vecs>
  static void fields(Io& io, Vecs& vecs) {
    const long version = io.version();
    const int lines = version >= 400 ? kNrOfLines : kNrOfLines - 1;
    for (int i = 0; i < lines; ++i) {
      // In DXF every 32-bit value is a flag (its low 16 bits): written as the Boolean's integer.
      if constexpr (Io::kDxf && Io::kReading)
        neededFlag(io, vecs.m_Needed[i]);
      else
        io.item(trv_kind::Bool{}, trv_kind::UInt32{}, 90, vecs.m_Needed[i]);
      // DWG records before 602 carry a vector only for the lines that were drawn.
      if (Io::kDxf || vecs.m_Needed[i] != 0 || version > 601) io.vector(210, vecs.m_Vector[i]);
    }
    if (version > 799) io.vector(210, vecs.m_Normal);
  }

  // DXF: the flag is the integer's low 16 bits, sign-extended, as stored files rely on; a value
  // cut so is told as a value taken.
  template <class Io>
  static void neededFlag(Io& io, int& needed) {
    std::int64_t held = needed;
    io.uint32(90, held);
    if (!io.ok()) return;
    needed = static_cast<Adesk::Int16>(static_cast<std::uint16_t>(held & 0xFFFF));
    if (held == needed) return;
    CString text;
    text.Format("group 90 (a text line's needed flag) holds %lld; taken as %d, its low 16 bits",
                static_cast<long long>(held), needed);
    HostReadNotices::tellValueTakenInRecord(static_cast<const char*>(text));
  }
};

Acad::ErrorStatus TRV_CTextBlockVecs::dwgOutFields(AcDbDwgFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CTextBlockVecs::dwgInFields(AcDbDwgFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
}

Acad::ErrorStatus TRV_CTextBlockVecs::dxfOutFields(AcDbDxfFiler* filer) const {
  return trvGuardedNestedOut<Record>(*this, filer, kTrvValueRecordVersion);
}

Acad::ErrorStatus TRV_CTextBlockVecs::dxfInFields(AcDbDxfFiler* filer, long version) {
  return trvGuardedNestedIn<Record>(*this, filer, version);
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
