// The helpers and the sample registration of sample_building.h.
#include "sample_building.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLayoutManager.h"
#include "AcDbSymbolTable.h"
#include "AcDbSymbolTableRecord.h"
#include "AcDbText.h"
#include "AcDbViewport.h"

namespace samples {

namespace {

// Builds the parts of sample drawings through the host's database API and keeps the samples that
// modules register. A failed step goes through check(), which prints it and sets this flag.
// Nothing here clears the flag again, so anyCheckFailed() answers for the whole run. Helpers open
// a table, space or dictionary, add to it and close it before returning, except that
// namedDictionary() hands its result over open. A sheet starts with framedSheet(), whose paper
// space id the later viewport and text calls need, and their entities all reach the drawing
// through append().
bool g_failed = false;

// The map is a local static, made on first use, because registrations run while other source
// files' static objects are being constructed, in no fixed order between files. Its keys keep the
// modules sorted by name.
std::map<std::string, std::vector<Sample>>& registry() {
  static std::map<std::string, std::vector<Sample>> samples;
  return samples;
}

}  // namespace

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "make_examples: %s failed\n", what);
    g_failed = true;
  }
}

bool anyCheckFailed() { return g_failed; }

AcDbObjectId addLayer(AcDbDatabase& db, const char* name, Adesk::UInt16 color) {
  AcDbLayerTable* table = nullptr;
  AcDbObjectId id;
  check(db.getLayerTable(table, AcDb::kForWrite) == Acad::eOk, "opening the layer table");
  if (!table) return id;
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(name);
  AcCmColor color_;
  color_.setColorIndex(color);
  layer->setColor(color_);
  // The add fills in the id that callers get back.
  check(table->add(id, layer) == Acad::eOk, name);
  layer->close();
  table->close();
  return id;
}

namespace {

// A view's number: the one after the highest of the space's viewports, 2 at least (1 is the
// number of the sheet's own viewport).
int nextViewNumber(const AcDbBlockTableRecord& space) {
  int highest = 1;
  // The cast gives null for other kinds of entity and for a null object, so both are skipped. Gaps
  // are not refilled: viewports 1, 2 and 5 give 6.
  for (AcDbObjectId id : space.hostEntityIds())
    if (const auto* viewport = dynamic_cast<const AcDbViewport*>(id.hostObject()))
      highest = std::max(highest, viewport->number());
  return highest + 1;
}

}  // namespace

// Takes over the entity: it is deleted when the space cannot be opened and closed otherwise, so
// the caller must not use the pointer afterwards.
AcDbObjectId append(AcDbDatabase& db, AcDbObjectId spaceId, AcDbEntity* entity, const char* layer) {
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  check(acdbOpenObject(space, spaceId, AcDb::kForWrite) == Acad::eOk, "opening a space");
  if (!space) {
    delete entity;
    return id;
  }
  if (layer) entity->setLayer(layer);
  auto* viewport = dynamic_cast<AcDbViewport*>(entity);
  // The number is worked out before the entity joins the space, so the new viewport does not count
  // itself. On a fresh framed sheet the first added viewport gets 2, the next 3.
  if (viewport != nullptr && viewport->number() != 1) viewport->hostSetNumber(nextViewNumber(*space));
  check(space->appendAcDbEntity(id, entity) == Acad::eOk, "appending an entity");
  entity->close();
  space->close();
  return id;
}

AcDbObjectId framedSheet(AcDbDatabase& db, const char* frameLayer, double width, double height) {
  AcDbLayoutManager* manager = acdbHostApplicationServices()->layoutManager();
  const AcDbObjectId layoutId = manager ? manager->findLayoutNamed("Layout1", &db) : AcDbObjectId();
  check(!layoutId.isNull(), "finding Layout1");
  AcDbLayout* layout = nullptr;
  // A null id from a missing layout fails to open as well, so this return covers both cases.
  if (acdbOpenObject(layout, layoutId, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId paperId = layout->getBlockTableRecordId();
  // The page setup states the paper the sheet is drawn for, in millimetres and unturned (the
  // paper's width is the sheet's), with the limits at the sheet's corners.
  check(layout->hostSetPaper(AcDbLayout::kMillimeters, width, height, AcDbLayout::k0degrees, AcGePoint2d(0, 0),
                             AcGePoint2d(width, height)) == Acad::eOk,
        "stating the sheet's paper");
  layout->close();
  // The layout's own viewport, as a CAD host makes it when it first shows the layout: the whole
  // paper at 1:1, first in the layout's order, so that other programs take it for the sheet.
  auto* own = new AcDbViewport();
  own->setCenterPoint(AcGePoint3d(width / 2, height / 2, 0));
  own->setWidth(width);
  own->setHeight(height);
  own->setViewCenter(AcGePoint2d(width / 2, height / 2));
  // A view as high as the viewport itself gives 1:1: 297 mm of paper show 297 units.
  own->setViewHeight(height);
  // Must be set before append(), which would otherwise number this viewport from 2 on.
  own->hostSetNumber(1);
  append(db, paperId, own, nullptr);
  append(db, paperId, polyline({{0, 0}, {width, 0}, {width, height}, {0, height}}, true), frameLayer);
  return paperId;
}

void sheetViewport(AcDbDatabase& db, AcDbObjectId paperId, const AcGePoint3d& centre, double width, double height,
                   const AcGePoint3d& target, double scale, const AcGeVector3d& direction, double twist) {
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(centre);
  viewport->setWidth(width);
  viewport->setHeight(height);
  viewport->setViewDirection(direction);
  viewport->setViewTarget(target);
  // The view centre is measured from the target, so (0, 0) puts the target in the middle of the
  // viewport.
  viewport->setViewCenter(AcGePoint2d(0, 0));
  // Paper millimetres times the scale are model millimetres, and the division turns them into
  // metres: 150 mm high at 1:50 shows 7.5 m.
  viewport->setViewHeight(height * scale / 1000.0);
  viewport->setTwistAngle(twist);
  append(db, paperId, viewport, "VIEWPORTS");
}

void sheetTitle(AcDbDatabase& db, AcDbObjectId paperId, const char* title, double x, double y) {
  append(db, paperId, new AcDbText(AcGePoint3d(x, y, 0), title, AcDbObjectId::kNull, 5.0, 0.0), "TEXT");
}

void listingSheet(AcDbDatabase& db, const char* title, const std::vector<std::string>& lines) {
  const AcDbObjectId paperId = framedSheet(db, nullptr);
  if (paperId.isNull()) return;
  // A column of plain lines holds 41: y runs from 264 down to 24, and the next step, 18, is below
  // kBottom.
  constexpr double kLeft = 20, kTop = 270, kBottom = 20, kColumnWidth = 130, kPitch = 6, kTextHeight = 3.5;
  append(db, paperId, new AcDbText(AcGePoint3d(kLeft, kTop + 8, 0), title, AcDbObjectId::kNull, 7.0, 0.0), "TEXT");
  double x = kLeft, y = kTop - 6;
  for (const std::string& line : lines) {
    const bool heading = !line.empty() && line.back() == ':';
    // A heading starts a group: it goes to the next column when its group's first line would not fit.
    if (y - (heading ? 2 * kPitch : 0) < kBottom) {
      x += kColumnWidth;
      y = kTop - 6;
    }
    // Half a line of extra space sets a group off from the one above; at the top of a column it is
    // not needed.
    if (heading && y < kTop - 6) y -= kPitch / 2;
    // An empty line draws nothing but still moves y down, so it serves as a gap.
    if (!line.empty())
      append(db, paperId,
             new AcDbText(AcGePoint3d(heading ? x : x + 4, y, 0), line.c_str(), AcDbObjectId::kNull,
                          heading ? 5.0 : kTextHeight, 0.0),
             "TEXT");
    y -= heading ? kPitch * 1.3 : kPitch;
  }
  // Columns start at 20, 150 and 280. A fourth would start at 410, past the limit of 290, and is
  // reported after its texts are drawn.
  check(x <= 420 - kColumnWidth, "fitting the listing on its sheet");
}

AcDbPolyline* polyline(const std::vector<AcGePoint2d>& points, bool closed, const std::vector<double>& bulges) {
  auto* pline = new AcDbPolyline();
  // A bulge belongs to the segment that starts at its vertex, 0 being straight and 1 a half
  // circle. The list may be shorter than the points; the rest are straight.
  for (unsigned i = 0; i < points.size(); ++i)
    pline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
  pline->setClosed(closed ? Adesk::kTrue : Adesk::kFalse);
  return pline;
}

void addLinetype(AcDbDatabase& db, const char* name, const char* comments, double patternLength) {
  AcDbLinetypeTable* table = nullptr;
  check(db.getLinetypeTable(table, AcDb::kForWrite) == Acad::eOk, "opening the linetype table");
  if (!table) return;
  auto* linetype = new AcDbLinetypeTableRecord();
  linetype->setName(name);
  linetype->setComments(comments);
  linetype->setPatternLength(patternLength);
  AcDbObjectId id;
  check(table->add(id, linetype) == Acad::eOk, name);
  linetype->close();
  table->close();
}

// The oblique angle is in radians.
void addTextStyle(AcDbDatabase& db, const char* name, const char* font, double xScale, double oblique) {
  AcDbTextStyleTable* table = nullptr;
  check(db.getTextStyleTable(table, AcDb::kForWrite) == Acad::eOk, "opening the text style table");
  if (!table) return;
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  style->setFileName(font);
  style->setXScale(xScale);
  style->setObliquingAngle(oblique);
  AcDbObjectId id;
  check(table->add(id, style) == Acad::eOk, name);
  style->close();
  table->close();
}

// The caller must close the result, which addToDictionary() does. Null means the failure has
// already been reported.
AcDbDictionary* namedDictionary(AcDbDatabase& db, const char* name) {
  AcDbDictionary* named = nullptr;
  check(db.getNamedObjectsDictionary(named, AcDb::kForWrite) == Acad::eOk, "opening the named objects");
  if (!named) return nullptr;
  AcDbObject* entry = nullptr;
  AcDbDictionary* dictionary = nullptr;
  if (named->getAt(name, entry, AcDb::kForWrite) == Acad::eOk) {
    dictionary = AcDbDictionary::cast(entry);
    // An entry of another class is left as it is and only closed; the result stays null and is
    // reported below.
    if (!dictionary) entry->close();
  } else {
    dictionary = new AcDbDictionary();
    AcDbObjectId id;
    if (named->setAt(name, dictionary, id) != Acad::eOk) {
      // A dictionary that was not stored has no owner yet, so it is deleted instead of closed.
      delete dictionary;
      dictionary = nullptr;
    }
  }
  check(dictionary != nullptr, name);
  named->close();
  return dictionary;
}

// Takes over both pointers. As the dictionary is closed here, each further key needs a new call of
// namedDictionary(). A null dictionary just frees the object.
void addToDictionary(AcDbDictionary* dictionary, const char* key, AcDbObject* object) {
  if (!dictionary) {
    delete object;
    return;
  }
  AcDbObjectId id;
  if (dictionary->setAt(key, object, id) == Acad::eOk) object->close();
  else {
    check(false, key);
    delete object;
  }
  dictionary->close();
}


void forEachModelSpaceEntity(AcDbDatabase& db, const std::function<bool(AcDbEntity&)>& fn,
                             AcDb::OpenMode mode) {
  AcDbBlockTableRecord* space = nullptr;
  check(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) == Acad::eOk, "opening the model space");
  if (space == nullptr) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  check(space->newIterator(it) == Acad::eOk, "walking the model space");
  // The iterator works without the open block, so the space is not held open while fn runs.
  space->close();
  std::unique_ptr<AcDbBlockTableRecordIterator> walk(it);
  // An entity that cannot be opened is skipped, and the step still runs. When fn answers false,
  // its entity is closed before the loop ends.
  for (bool more = true; more && walk && !walk->done(); walk->step()) {
    AcDbEntity* entity = nullptr;
    if (walk->getEntity(entity, mode) != Acad::eOk) continue;
    more = fn(*entity);
    entity->close();
  }
}

SampleRegistration::SampleRegistration(const char* module, std::vector<Sample> samples) {
  // Indexing creates the module's entry on first use, and later registrations for the same module
  // add to the end of its list.
  std::vector<Sample>& registered = registry()[module];
  registered.insert(registered.end(), samples.begin(), samples.end());
}

const std::vector<Sample>& samplesOf(const std::string& module) {
  static const std::vector<Sample> none;
  // A lookup with find() leaves the registry unchanged; indexing would add an empty entry that
  // modulesWithSamples() would then list. The static empty vector keeps the returned reference
  // valid.
  const auto found = registry().find(module);
  return found != registry().end() ? found->second : none;
}

std::vector<std::string> modulesWithSamples() {
  std::vector<std::string> modules;
  for (const auto& [module, samples] : registry()) modules.push_back(module);
  return modules;
}

}  // namespace samples
