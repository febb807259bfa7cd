#pragma once
// What the sample builders of every module share: the checks that make a run fail, helpers
// that build host entities, tables and dictionaries, and the registration through which each
// module's sample file hands its samples to the generator, which names no module itself.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbPolyline.h"

namespace samples {

// Reports `what` as failed unless ok; the generator then ends with an error.
void check(bool ok, const char* what);
bool anyCheckFailed();

AcDbObjectId addLayer(AcDbDatabase& db, const char* name, Adesk::UInt16 color);
void addLinetype(AcDbDatabase& db, const char* name, const char* comments, double patternLength);
void addTextStyle(AcDbDatabase& db, const char* name, const char* font, double xScale, double oblique);

// Appends the entity to the space on the layer (none: the current one) and closes it. A viewport
// but the sheet's own (numbered 1) is numbered after the space's viewports, from 2 on.
AcDbObjectId append(AcDbDatabase& db, AcDbObjectId spaceId, AcDbEntity* entity, const char* layer);
AcDbPolyline* polyline(const std::vector<AcGePoint2d>& points, bool closed,
                       const std::vector<double>& bulges = {});

// The paper space of the layout "Layout1" with its own viewport (the paper at 1:1, first in its
// order) and a landscape frame drawn on the layer, A3 (420 x 297) unless given, its page setup
// stating that paper in millimetres; null (reported as failed) when the drawing has no such layout.
AcDbObjectId framedSheet(AcDbDatabase& db, const char* frameLayer, double width = 420, double height = 297);

// A viewport on the sheet `paperId` on the layer "VIEWPORTS": its centre and size in paper
// millimetres, the model point it looks at along `direction`, at 1:`scale` of a model in metres,
// the view turned by `twist` (radians, counter-clockwise) about that point.
void sheetViewport(AcDbDatabase& db, AcDbObjectId paperId, const AcGePoint3d& centre, double width, double height,
                   const AcGePoint3d& target, double scale, const AcGeVector3d& direction = AcGeVector3d::kZAxis,
                   double twist = 0.0);

// A sheet's title, 5 mm high at (x, y) on the layer "TEXT".
void sheetTitle(AcDbDatabase& db, AcDbObjectId paperId, const char* title, double x = 20, double y = 20);

// One line of a listing, formatted as printf does.
template <typename... Values>
std::string listed(const char* pattern, Values... values) {
  char text[160];
  std::snprintf(text, sizeof(text), pattern, values...);
  return text;
}

// A sheet that lists what objects hold that draw nothing of their own: the layout "Layout1"
// framed as an A3 sheet, its title and the lines in columns, 3.5 mm texts on the layer "TEXT".
// A line ending in ':' heads a group, drawn 5 mm high.
void listingSheet(AcDbDatabase& db, const char* title, const std::vector<std::string>& lines);

// The dictionary `name` of the named-objects dictionary, created when missing, open for write.
AcDbDictionary* namedDictionary(AcDbDatabase& db, const char* name);
// Puts `object` under `key` of the dictionary and closes both.
void addToDictionary(AcDbDictionary* dictionary, const char* key, AcDbObject* object);

// Calls fn with every entity of the model space, opened in the mode and closed after it, until
// fn answers false.
void forEachModelSpaceEntity(AcDbDatabase& db, const std::function<bool(AcDbEntity&)>& fn,
                             AcDb::OpenMode mode = AcDb::kForWrite);

// A sample drawing of examples/: its file name, what builds it into an empty drawing, and a
// change of the written DXF text (may be empty; answers false when it cannot be made).
struct Sample {
  const char* file;
  std::function<void(AcDbDatabase&)> build;
  std::function<bool(std::string&)> edit;
};

// One static object per module's sample file registers that module's samples, in the order
// they are written, under the module's deliverable name (the name of its .dbx).
struct SampleRegistration {
  SampleRegistration(const char* module, std::vector<Sample> samples);
};

// The samples registered for the module, empty when there are none.
const std::vector<Sample>& samplesOf(const std::string& module);
// The modules that registered samples.
std::vector<std::string> modulesWithSamples();

}  // namespace samples
