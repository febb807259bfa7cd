/*
 * Stores a drawing's settings in one database object and passes them to and from LISP. The
 * accessors check the open mode, and those for colours and line weights also check the index.
 * makeLispList turns most settings into a chain of group codes and values; processLispList feeds
 * such a chain back through the setters and then marks the setup caches stale. Both must use the
 * same codes. ByLayerOnly, DispCoorZval, SaveProxy and LastPosition have accessors but do not
 * travel in the list.
 */
#include "TRV_CObjSetup.h"

#include "AcUt.h"
#include "trv_moduleglue.h"
#include "trv_setup_internal.h"
#include "trv_setupaccess.h"

HOST_RX_DEFINE_MEMBERS(TRV_CObjSetup);
// The parent is AcDbObject, not AcDbEntity, so the setup has no graphics of its own.
HOST_RX_DEFINE_RXINIT(TRV_CObjSetup, AcDbObject, 14, 9, 0, "TRV_CObjSetup", "TRViBASE_DBX");

// The literal is larger than the greatest Int32, so the cast is needed; the stored number is
// negative with the same bits.
const Adesk::Int32 TRV_CObjSetup::ms_kTestValue = static_cast<Adesk::Int32>(0xE5A914ECu);

// Both defaults are fetched once, at construction; a later change of a default does not reach an
// existing setup.
TRV_CObjSetup::TRV_CObjSetup()
    : m_Masstab(trv_getDefaultModelScale()),
      m_ScaleFacToMeter(trv_getDefaultScaleFacToMeter()) {}

TRV_CObjSetup::~TRV_CObjSetup() = default;

namespace {

// Colours and line weights have five slots each, so 0 to 4 pass and -1 or 5 is refused before an
// array is touched.
bool validIndex(int index) { return index >= 0 && index < 5; }

}  // namespace

// ---- accessors ----

Acad::ErrorStatus TRV_CObjSetup::getColor(int index, short& color) const {
  assertReadEnabled();
  // A refused index leaves color unchanged, so callers must look at the status before using it.
  if (!validIndex(index)) return Acad::eInvalidInput;
  color = m_Color[index];
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CObjSetup::setColor(int index, const short& color) {
  // Write access is asserted before the store, because the host records the state for undo at that
  // point.
  assertWriteEnabled();
  if (!validIndex(index)) return Acad::eInvalidInput;
  m_Color[index] = color;
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CObjSetup::getLineWeight(int index, AcDb::LineWeight& lineWeight) const {
  assertReadEnabled();
  if (!validIndex(index)) return Acad::eInvalidInput;
  lineWeight = m_LineWeight[index];
  return Acad::eOk;
}

Acad::ErrorStatus TRV_CObjSetup::setLineWeight(int index, const AcDb::LineWeight& lineWeight) {
  assertWriteEnabled();
  if (!validIndex(index)) return Acad::eInvalidInput;
  m_LineWeight[index] = lineWeight;
  return Acad::eOk;
}

// The plain fields: each getter asserts read access and copies, each setter asserts write
// access and stores.
#define TRV_SETUP_ACCESSORS(NAME, TYPE)                                   \
  Acad::ErrorStatus TRV_CObjSetup::get##NAME(TYPE& value) const {        \
    assertReadEnabled();                                                  \
    value = m_##NAME;                                                     \
    return Acad::eOk;                                                     \
  }                                                                       \
  Acad::ErrorStatus TRV_CObjSetup::set##NAME(const TYPE& value) {        \
    assertWriteEnabled();                                                 \
    m_##NAME = value;                                                     \
    return Acad::eOk;                                                     \
  }

// NAME forms the member and both methods: Thp gives m_Thp, getThp and setThp. The values are
// stored without a range check.
TRV_SETUP_ACCESSORS(Thp, double)
TRV_SETUP_ACCESSORS(LayDefFile, CString)
TRV_SETUP_ACCESSORS(Masstab, double)
TRV_SETUP_ACCESSORS(TarplanVersion, CString)
TRV_SETUP_ACCESSORS(VportSecScale, short)
TRV_SETUP_ACCESSORS(DimRoundMode, short)
TRV_SETUP_ACCESSORS(SmallMm, short)
TRV_SETUP_ACCESSORS(IgnorHatch, short)
TRV_SETUP_ACCESSORS(ScaleFacToMeter, double)
TRV_SETUP_ACCESSORS(SetupZDir, AcGeVector3d)
TRV_SETUP_ACCESSORS(SetupAng, double)
TRV_SETUP_ACCESSORS(ByLayerOnly, Adesk::Int32)
TRV_SETUP_ACCESSORS(DispCoorZval, Adesk::Int32)
TRV_SETUP_ACCESSORS(SaveProxy, Adesk::Int32)
TRV_SETUP_ACCESSORS(LastPosition, CString)

#undef TRV_SETUP_ACCESSORS

// ---- LISP list ----

resbuf* TRV_CObjSetup::makeLispList() const {
  assertReadEnabled();
  // acutBuildList takes a vector as a pointer to three doubles, so the components are laid out in
  // an array first.
  const double zDir[3] = {m_SetupZDir.x, m_SetupZDir.y, m_SetupZDir.z};
  // The arguments are variadic, so each must have the type its code implies: shorts are widened to
  // int, reals are doubles and strings are plain pointers. The final 0 ends the list. The caller
  // owns the chain and releases it with acutRelRb.
  return acutBuildList(
      71, int{m_Color[0]}, 72, int{m_Color[1]}, 73, int{m_Color[2]}, 74, int{m_Color[3]},
      75, int{m_Color[4]},
      40, m_Thp,
      1, static_cast<const char*>(m_LayDefFile),
      41, m_Masstab,
      2, static_cast<const char*>(m_TarplanVersion),
      76, int{m_IgnorHatch},
      370, static_cast<int>(m_LineWeight[0]), 371, static_cast<int>(m_LineWeight[1]),
      372, static_cast<int>(m_LineWeight[2]), 373, static_cast<int>(m_LineWeight[3]),
      374, static_cast<int>(m_LineWeight[4]),
      77, int{m_VportSecScale},
      78, int{m_DimRoundMode},
      79, int{m_SmallMm},
      42, m_ScaleFacToMeter,
      210, zDir,
      43, m_SetupAng,
      0);
}

// Items may come in any order. A setting whose code is absent keeps its value, and for a repeated
// code the last one wins.
void TRV_CObjSetup::processLispList(resbuf* list) {
  for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    const short code = rb->restype;
    switch (code) {
      case 1: setLayDefFile(rb->resval.rstring); break;
      case 2: setTarplanVersion(rb->resval.rstring); break;
      case 40: setThp(rb->resval.rreal); break;
      case 41: setMasstab(rb->resval.rreal); break;
      case 42: setScaleFacToMeter(rb->resval.rreal); break;
      case 43: setSetupAng(rb->resval.rreal); break;
      case 71: case 72: case 73: case 74: case 75:
        // The code gives the slot: 73 sets colour 2, just as 372 sets line weight 2 below.
        setColor(code - 71, rb->resval.rint);
        break;
      case 76: setIgnorHatch(rb->resval.rint); break;
      case 77: setVportSecScale(rb->resval.rint); break;
      case 78: setDimRoundMode(rb->resval.rint); break;
      case 79: setSmallMm(rb->resval.rint); break;
      case 210:
        setSetupZDir(AcGeVector3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]));
        break;
      case 370: case 371: case 372: case 373: case 374:
        setLineWeight(code - 370, static_cast<AcDb::LineWeight>(rb->resval.rint));
        break;
      default:
        // An unknown code raises the assertion, and the loop then goes on with the next item.
        trvAssertFailed("0", __FILE__, __LINE__);
        break;
    }
  }
  // Done once after the loop, so that caches are rebuilt from the complete new settings; an empty
  // list marks them too.
  trvMarkSetupCachesStale(database());
}
