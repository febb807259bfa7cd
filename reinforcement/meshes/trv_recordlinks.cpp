#include "trv_recordlinks.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbViewport.h"
#include "AcRxClass.h"
#include "CString.h"
#include "HostReadNotices.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CAdditions.h"
#include "TRV_CDictParam.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshParam.h"
#include "TRV_CRcBMView.h"
#include "TRV_CViewObject.h"
#include "TRV_CVpDepData.h"
#include "trv_linksread.h"

namespace {

CString handleOf(const AcDbObjectId& id) {
  char text[20] = "";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// "a LINE (handle 25)": the class's DXF name, as the file names it (a host class's own name).
CString described(const AcDbObject& object) {
  const AcRxClass* cls = object.isA();
  const char* name = cls == nullptr ? "object" : cls->dxfName() != nullptr ? cls->dxfName() : cls->name();
  return CString(name[0] != 0 && std::strchr("AEIOU", name[0]) != nullptr ? "an " : "a ") + name + " (handle " +
         handleOf(object.objectId()) + ")";
}

// What is wrong with a mesh field's mesh line `id`: empty when it is sound or names nothing
// this check judges.
CString meshLineDamage(const TRV_CAcMeshField& field, const AcDbObjectId& id) {
  if (id.isNull() || id.database() != field.database()) return CString();
  if (id == field.objectId()) return "names the mesh field itself";
  AcDbObject* target = nullptr;
  if (acdbOpenObject(target, id, AcDb::kForRead, true) != Acad::eOk) return CString();
  CString damage;
  if (!target->isAProxy() && (TRV_CAcMeshField::cast(target) != nullptr || AcDbCurve::cast(target) == nullptr))
    damage = "names " + described(*target) + ", which is no mesh line";
  target->close();
  return damage;
}

// What a check found: damage, and what the records' own rules drop from a sound file.
struct Report {
  std::vector<std::string> damage, notices;
};

// The keys of a per-viewport map that name neither every viewport (null) nor a viewport,
// each reported as `what` ("text-block entry") of `owner`, which `self` names ("the view");
// with `fix` they leave the map.
template <class T>
int checkViewportKeys(AcDbObject& owner, const char* self, TRV_CVpDepData<T>& map, const CString& what, bool fix,
                      Report& report) {
  std::vector<AcDbObjectId> damaged;
  int place = 0;
  for (const auto& entry : map.entries()) {
    ++place;
    const AcDbObjectId& key = entry.first;
    if (key.isNull() || key.database() != owner.database()) continue;
    CString damage;
    if (key == owner.objectId()) {
      damage = CString("names ") + self + " itself";
    } else {
      AcDbObject* target = nullptr;
      if (acdbOpenObject(target, key, AcDb::kForRead, true) != Acad::eOk) continue;
      if (!target->isAProxy() && AcDbViewport::cast(target) == nullptr)
        damage = "names " + described(*target) + ", which is no viewport";
      target->close();
    }
    if (damage.IsEmpty()) continue;
    CString link;
    link.Format("%s %d of %d ", static_cast<const char*>(what), place, map.size());
    report.damage.push_back(std::string(link + damage + "; the entry is dropped"));
    damaged.push_back(key);
  }
  if (fix && !damaged.empty()) {
    owner.assertWriteEnabled();
    for (const AcDbObjectId& key : damaged) map.entriesNc().erase(key);
  }
  return static_cast<int>(damaged.size());
}

// The damaged mesh lines of the field, each reported; with `fix` they leave the list (the
// list keeps no empty places: its drawing drops what does not open as a curve). A null one is
// what a mesh line erased since leaves in a file: the drawing's own rule drops it, in a notice,
// here already, so that every verb writes the field alike.
int checkMeshField(TRV_CAcMeshField& field, bool fix, Report& report) {
  std::vector<AcDbObjectId>& lines = field.getMPOSMeshlinesNc();
  std::vector<size_t> dropped;
  int damaged = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool null = lines[i].isNull();
    const CString damage = null ? CString("is null") : meshLineDamage(field, lines[i]);
    if (damage.IsEmpty()) continue;
    CString link;
    link.Format("MPOS mesh line %d of %d ", static_cast<int>(i) + 1, static_cast<int>(lines.size()));
    (null ? report.notices : report.damage).push_back(std::string(link + damage + "; the reference is dropped"));
    dropped.push_back(i);
    damaged += null ? 0 : 1;
  }
  if (fix && !dropped.empty()) {
    field.assertWriteEnabled();
    for (auto i = dropped.rbegin(); i != dropped.rend(); ++i) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*i));
  }
  // The field's, its rows' and its sheets' entries per viewport.
  const char* self = "the mesh field";
  int keys = checkViewportKeys(field, self, field.getVpDataMapNc(), "label entry", fix, report);
  for (int r = 0; r < field.getSize(); ++r) {
    TRV_CMeshRow& row = field[r];
    CString at;
    at.Format("row %d ", r + 1);
    keys += checkViewportKeys(field, self, row.getRwDataMapNc(), at + "label entry", fix, report) +
            checkViewportKeys(field, self, row.getTextBlockVecsMapNc(), at + "text-block entry", fix, report);
    int s = 0;
    for (TRV_CMeshPlaced* sheet : row.getMeshPlacedArray()) {
      at.Format("row %d sheet %d ", r + 1, ++s);
      if (sheet != nullptr)
        keys += checkViewportKeys(field, self, sheet->getPlDataMapNc(), at + "label entry", fix, report) +
                checkViewportKeys(field, self, sheet->getTextBlockVecsMapNc(), at + "text-block entry", fix, report);
    }
  }
  return damaged + keys;
}

// An end addition (coupler, thread, nut) stands on the view that lists it: a view link that
// names another view, while one view lists the addition, is damage and is set to that view
// (the addition would move to a bar it is not on). Other links are left to its drawing, which
// draws nothing where the link names no view.
int checkAdditionView(TRV_CAdditions& addition, bool fix, Report& report) {
  const AcDbObjectId named = addition.getViewObjId();
  if (named.isNull() || named.database() != addition.database()) return 0;
  const auto lists = [&](const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return std::optional<bool>();
    std::optional<bool> listed;
    if (const auto* view = dynamic_cast<const TRV_CViewObject*>(object))
      listed = view->getAdditionIds().contains(addition.objectId());
    object->close();
    return listed;
  };
  if (lists(named).value_or(true)) return 0;
  std::vector<AcDbObjectId> listing;
  for (const AcDbObjectId& id : addition.database()->hostObjectIds())
    if (id != named && !id.isErased() && lists(id).value_or(false)) listing.push_back(id);
  if (listing.size() != 1) return 0;
  report.damage.push_back(std::string("view link names the view " + handleOf(named) +
                               ", which does not list the addition; set to the view " + handleOf(listing.front()) +
                               ", which lists it"));
  if (fix) {
    addition.assertWriteEnabled();
    addition.setViewObjId(listing.front());
  }
  return 1;
}

int check(AcDbObject& object, bool fix, Report& report) {
  if (auto* addition = dynamic_cast<TRV_CAdditions*>(&object)) return checkAdditionView(*addition, fix, report);
  if (auto* field = TRV_CAcMeshField::cast(&object)) return checkMeshField(*field, fix, report);
  if (auto* view = TRV_CRcBMView::cast(&object))
    return checkViewportKeys(*view, "the view", view->getTextBlockVecsMapNc(), "text-block entry", fix, report) +
           checkViewportKeys(*view, "the view", view->getBMViewDataMapNc(), "label entry", fix, report);
  return 0;
}

// Checks one record: read first, and opened for write only to drop what is damaged.
void repair(const AcDbObjectId& id) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return;
  // The mesh parameters' holder files its drawing's parameters, which hold the grades.
  if (TRV_CDictParam::cast(object) != nullptr) {
    if (AcDbDatabase* db = object->database())
      TRV_CMeshParam::instanceNc(db)->dropGradesOfNoLayout(
          [object](const CString& message) { HostReadNotices::tellDamage(*object, std::string(message)); });
    object->close();
    return;
  }
  Report report;
  const bool found = check(*object, false, report) > 0 || !report.notices.empty();
  object->close();
  if (!found || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  report = Report();
  check(*object, true, report);
  for (const std::string& message : report.damage) HostReadNotices::tellDamage(*object, message);
  for (const std::string& message : report.notices) HostReadNotices::tell(*object, message);
  object->close();
}

}  // namespace

void trvRepairRecordLinks(AcDbDatabase* db) {
  for (const AcDbObjectId& id : trvTakeRecordLinksRead(db)) repair(id);
}
