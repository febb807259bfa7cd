/*
 * Holds a layout's name, block, tab order, paper setup and flags. Renaming also moves the entry in
 * the owning dictionary, so that name and key stay equal. Changes assert write access, after any
 * check that can refuse them.
 */
#include "AcDbLayout.h"

#include <cmath>

#include "AcDbDictionary.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostSymbolTables.h"

HOST_RX_DEFINE_MEMBERS(AcDbLayout)

AcDbLayout::AcDbLayout() = default;
AcDbLayout::~AcDbLayout() = default;

Acad::ErrorStatus AcDbLayout::getLayoutName(const char*& name) const {
  // Points into the member, so it must not be freed and holds only until the name changes or the
  // layout is gone.
  name = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::getLayoutName(char*& name) const {
  name = hostAllocatedCopy(m_name);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const char* name) {
  if (name == nullptr || *name == '\0') return Acad::eInvalidInput;
  // The layout dictionary finds layouts by their names, so its key follows the name.
  auto* dictionary = dynamic_cast<AcDbDictionary*>(ownerId().hostObject());
  AcDbObjectId holder;
  // Any answer but eKeyNotFound means the name is taken, unless the holder is this layout, which
  // may be given its own name again.
  if (dictionary != nullptr && dictionary->getAt(name, holder) != Acad::eKeyNotFound &&
      holder != objectId())
    return Acad::eDuplicateKey;
  assertWriteEnabled();
  char* key = nullptr;
  // A layout that is in no dictionary just takes the name. Otherwise the old key comes back as an
  // allocated string, freed after the rename.
  if (dictionary != nullptr && dictionary->nameAt(objectId(), key) == Acad::eOk) {
    dictionary->hostRenameEntry(key, name);
    acad_free(key);
  }
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  assertWriteEnabled();
  m_blockTableRecordId = id;
  return Acad::eOk;
}

void AcDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  m_tabOrder = order;
}

bool AcDbLayout::holds(int units, int rotation, double width, double height, const AcGePoint2d& limMin,
                       const AcGePoint2d& limMax) {
  // One NaN or infinity among the six values refuses the whole setup.
  for (double value : {width, height, limMin.x, limMin.y, limMax.x, limMax.y})
    if (!std::isfinite(value)) return false;
  return holdsUnits(units) && holdsRotation(rotation);
}

Acad::ErrorStatus AcDbLayout::hostSetPaper(PlotPaperUnits units, double width, double height, PlotRotation rotation,
                                           const AcGePoint2d& limMin, const AcGePoint2d& limMax) {
  if (!holds(units, rotation, width, height, limMin, limMax)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_paper = Paper{units, width, height, rotation, limMin, limMax};
  return Acad::eOk;
}

bool AcDbLayout::hostStatesSheet() const {
  // A default-built setup is the yardstick: a difference in any one field means the layout states
  // its own sheet.
  const Paper setup;
  const auto same = [](const AcGePoint2d& a, const AcGePoint2d& b) { return a.x == b.x && a.y == b.y; };
  return m_paper.units != setup.units || m_paper.width != setup.width || m_paper.height != setup.height ||
         m_paper.rotation != setup.rotation || !same(m_paper.limMin, setup.limMin) ||
         !same(m_paper.limMax, setup.limMax);
}

void AcDbLayout::setPSLTSCALE(bool scaled) {
  assertWriteEnabled();
  // Only this one bit changes; the other flags keep their values.
  m_flags = static_cast<Adesk::Int16>(scaled ? m_flags | kPsLtScale : m_flags & ~kPsLtScale);
}
