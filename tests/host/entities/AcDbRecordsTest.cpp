// The DWG and DXF records of the host's own objects and entities: round trips of every
// entity class through both filers, the base parts (extended data, persistent reactors,
// entity properties), damaged records, missing subclass markers and re-reads of live objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayout.h"
#include "AcDbLine.h"
#include "AcDbMInsertBlock.h"
#include "AcDbMText.h"
#include "AcDbPoint.h"
#include "AcDbPolyline.h"
#include "AcDbRay.h"
#include "AcDbRegion.h"
#include "AcDbSolid.h"
#include "AcDbSpline.h"
#include "AcDbSymbolTable.h"
#include "AcDbText.h"
#include "AcDbViewport.h"
#include "AcDbXline.h"
#include "AcGeCircArc2d.h"
#include "AcGeEllipArc2d.h"
#include "AcGeLineSeg2d.h"
#include "AcGeMatrix3d.h"
#include "AcGeNurbCurve2d.h"
#include "AcRxClass.h"
#include "AcUt.h"
#include "HostDwgItemFiler.h"
#include "HostDxfCommon.h"
#include "HostDxfSubEntities.h"
#include "HostDxfItemFiler.h"
#include "HostResbuf.h"

namespace {

using EntityPtr = std::unique_ptr<AcDbEntity>;

// ---- comparing item streams ----

void expectSameDwg(const HostDwgItemFiler& a, const HostDwgItemFiler& b) {
  // The size check is fatal because the loop indexes both lists with one counter. It ends only
  // this helper, though: the calling test records the failure and goes on with its next case.
  ASSERT_EQ(a.items().size(), b.items().size());
  for (std::size_t i = 0; i < a.items().size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const HostDwgItem &x = a.items()[i], &y = b.items()[i];
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.integer, y.integer);
    // No tolerance is given, so a reader or writer that converts a real on its way, say to degrees
    // and back, fails here even when it is off by one bit.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(x.values[k], y.values[k]);  // exact
    EXPECT_EQ(x.bytes, y.bytes);
    EXPECT_EQ(x.id, y.id);
  }
}

// Angles go through degrees, so reals may differ in their last bits.
void expectSameDxf(const std::vector<HostDxfItem>& a, const std::vector<HostDxfItem>& b) {
  // As with the DWG comparison, unequal lengths end the helper before b is indexed past its end.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i) + " code " + std::to_string(a[i].code));
    const HostDxfItem &x = a[i], &y = b[i];
    EXPECT_EQ(x.code, y.code);
    EXPECT_EQ(x.value, y.value);
    EXPECT_EQ(x.integer, y.integer);
    EXPECT_EQ(x.dimensions, y.dimensions);
    // The tolerance is relative above 1 and absolute below it: 1e-12 for a coordinate of 0.5, but
    // 4e-10 for one of 400. It is scaled by a, so the source's record goes first.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(x.coordinates[k], y.coordinates[k], 1e-12 * std::max(1.0, std::fabs(x.coordinates[k])));
    EXPECT_EQ(x.bytes, y.bytes);
    EXPECT_EQ(x.id, y.id);
  }
}

// Creates an empty object of the source's runtime class, so one loop can test every entity class
// without naming it. The caller owns the result, which holds only that class's defaults until
// something is read into it.
EntityPtr freshOf(const AcDbEntity& entity) {
  return EntityPtr(AcDbEntity::cast(entity.isA()->create()));
}

// The DXF record with its following records (VERTEX/SEQEND) as one list, for comparing.
std::vector<HostDxfItem> dxfRecord(const AcDbEntity& entity) {
  // The checks here are EXPECT and not ASSERT because a fatal assertion can only stand in a
  // function that returns void.
  HostDxfItemFiler filer;
  EXPECT_EQ(entity.dxfOutFields(&filer), Acad::eOk);
  std::vector<HostDxfItem> items = filer.items();
  std::vector<HostDxfSubEntity> subEntities;
  EXPECT_EQ(hostDxfSubEntities(&entity, subEntities), Acad::eOk);
  for (const HostDxfSubEntity& sub : subEntities) {
    // Each following record starts with a group 0 that carries its name, the way records are
    // separated in a DXF file. The marker makes a missing or extra VERTEX show up in the
    // comparison, and the tests count these markers.
    HostDxfItem marker;
    marker.code = 0;
    marker.value = HostDxfItem::Value::kText;
    marker.bytes = sub.dxfName;
    items.push_back(marker);
    items.insert(items.end(), sub.items.begin(), sub.items.end());
  }
  return items;
}

// Reads the source's own record into the target first, then hands over the following records one
// at a time and in order, each through a filer of its own. The first status other than eOk is
// returned at once, so the target may then be partly filled.
Acad::ErrorStatus readDxf(AcDbEntity& target, const AcDbEntity& source) {
  HostDxfItemFiler filer;
  source.dxfOutFields(&filer);
  filer.rewind();
  if (Acad::ErrorStatus es = target.dxfInFields(&filer); es != Acad::eOk) return es;
  // The reader has to consume the whole record. Groups it left over would not be noticed from the
  // status alone.
  EXPECT_TRUE(filer.atEOF());
  std::vector<HostDxfSubEntity> subEntities;
  hostDxfSubEntities(&source, subEntities);
  for (const HostDxfSubEntity& sub : subEntities) {
    HostDxfItemFiler subFiler;
    for (const HostDxfItem& item : sub.items) EXPECT_EQ(subFiler.appendItem(item), Acad::eOk);
    if (Acad::ErrorStatus es = hostDxfReadSubEntity(&target, sub.dxfName.c_str(), &subFiler); es != Acad::eOk)
      return es;
  }
  return Acad::eOk;
}

// ---- fixtures ----

struct RecordsTest : ::testing::Test {
  // GoogleTest builds a new fixture object for each test, so every test starts with a fresh
  // database and nothing added by one test is seen by another.
  AcDbDatabase db;
  // Holds the working database found at the start. TearDown puts it back before the fixture is
  // destroyed, so the host services are not left pointing at a dead db.
  AcDbDatabase* previous = nullptr;
  // Ids of the layer "Walls", the block "Door" and the text style "Standard" in db. Some tests
  // also use the first two simply as valid ids, for reactors and for a viewport's clip entity.
  AcDbObjectId walls, door, standard;

  // A fatal failure in here makes GoogleTest skip the test body, so the tests can rely on all
  // three ids being set.
  void SetUp() override {
    previous = acdbHostApplicationServices()->workingDatabase();
    // No DXF filer in these tests is handed a database, yet reading the name "Walls" has to give
    // back the id that db holds. The working database must therefore be db before anything is
    // read.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName("Walls");
    // Once added, the record belongs to the table, so it is closed afterwards and not deleted. The
    // block record below is handled the same way.
    ASSERT_EQ(layers->add(walls, layer), Acad::eOk);
    layer->close();
    layers->close();
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName("Door");
    ASSERT_EQ(blocks->add(door, block), Acad::eOk);
    block->close();
    blocks->close();
    const auto* styles = dynamic_cast<const AcDbSymbolTable*>(db.textStyleTableId().hostObject());
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->getAt("Standard", standard), Acad::eOk);
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(previous); }

  // Properties other than the defaults, so that the entity part is exercised.
  EntityPtr dressed(AcDbEntity* entity, bool invisible = false) {
    // Takes ownership of the raw pointer and returns it wrapped. The values are tied to other
    // tests: colour 3, linetype scale 2.5 and line weight 35 are expected by number in
    // DxfRecordsUseTheStandardLayout.
    entity->setLayer(walls);
    entity->setLinetype(db.continuousLinetype());
    entity->setColorIndex(3);
    entity->setLinetypeScale(2.5);
    entity->setLineWeight(AcDb::kLnWt035);
    // Only the line case asks for this, and the layout test expects group 60 with value 1 in that
    // case's record.
    if (invisible) entity->setVisibility(AcDb::kInvisible);
    return EntityPtr(entity);
  }

  // A case holds a factory instead of an entity, so each test gets a new object that it may change
  // or destroy without affecting the others.
  struct Case {
    const char* name;
    std::function<EntityPtr()> make;
  };

  // The lambdas capture by reference but use nothing local to this method, only the fixture's
  // members, so the returned cases stay valid for as long as the fixture lives.
  // DxfRecordsUseTheStandardLayout looks cases up by name, so a name changed here has to be
  // changed there too.
  std::vector<Case> cases() {
    return {
        {"polyline",
         [&] {
           auto* p = new AcDbPolyline();
           // The bulge is 0.5 and the widths are 0.25 and 0.75. The other two vertices are given
           // no widths, and the middle one no bulge either, which lets the layout test check which
           // groups are left out for default values.
           p->addVertexAt(0, AcGePoint2d(0, 0), 0.5, 0.25, 0.75);
           p->addVertexAt(1, AcGePoint2d(4, 0));
           p->addVertexAt(2, AcGePoint2d(4, 3), -1.0);
           p->setClosed(Adesk::kTrue);
           p->setPlinegen(Adesk::kTrue);
           p->setElevation(1.5);
           p->setThickness(2.0);
           return dressed(p);
         }},
        {"2d polyline",
         [&] {
           AcGePoint3dArray points;
           points.append(AcGePoint3d(0, 0, 0));
           points.append(AcGePoint3d(5, 0, 0));
           AcGeDoubleArray bulges;
           bulges.append(0.25);
           // One bulge is passed for two points, so the list is shorter than the vertices. The
           // vertex appended next brings the count to the three VERTEX records that the layout
           // test expects.
           auto* p = new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, points, 2.0, Adesk::kTrue, 0.5, 0.75, &bulges);
           p->appendVertex(AcGePoint3d(5, 5, 0), 0.0, 1.0, 2.0);
           return dressed(p);
         }},
        {"line",
         [&] {
           auto* l = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
           l->setThickness(0.5);
           return dressed(l, true);
         }},
        {"arc", [&] { return dressed(new AcDbArc(AcGePoint3d(1, 2, 0), 3.0, 0.5, 2.0)); }},
        {"circle",
         [&] {
           auto* c = new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, 4.0);
           c->setThickness(1.0);
           return dressed(c);
         }},
        {"text",
         [&] {
           // The byte 0xF8 is not ASCII and on its own is not valid UTF-8, so the string comes
           // through only if the filers carry it as plain bytes. The space also ends the hex
           // escape, which would otherwise swallow the digits 12.
           auto* t = new AcDbText(AcGePoint3d(1, 2, 0), "\xF8 12", standard, 2.5, 0.25);
           // Centre and top justification are not the defaults, so the alignment point (3,4,0) has
           // a meaning besides the position (1,2,0), and a reader that mixes up the two points is
           // noticed.
           t->setHorizontalMode(AcDb::kTextCenter);
           t->setVerticalMode(AcDb::kTextTop);
           t->setAlignmentPoint(AcGePoint3d(3, 4, 0));
           t->setWidthFactor(0.75);
           t->setOblique(0.125);
           t->mirrorInX(true);
           return dressed(t);
         }},
        {"attribute definition",
         [&] {
           auto* a = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), "value", "TRV_LM_INSERT_POINT", "Prompt?",
                                                 standard);
           a->setHorizontalMode(AcDb::kTextRight);
           a->setVerticalMode(AcDb::kTextBottom);
           a->setAlignmentPoint(AcGePoint3d(6, 1, 0));
           return dressed(a);
         }},
        {"mtext",
         [&] {
           auto* m = new AcDbMText();
           // Longer than two pieces of 250 bytes.
           const std::string contents = "\\A1;" + std::string(260, 'x') + "\\P" + std::string(260, 'y');
           m->setContents(contents.c_str());
           m->setLocation(AcGePoint3d(1, 2, 0));
           m->setAttachment(AcDbMText::kBottomCenter);
           m->setTextHeight(0.35);
           m->setWidth(12.0);
           m->setDirection(AcGeVector3d(0, 1, 0));
           m->setTextStyle(standard);
           return dressed(m);
         }},
        {"hatch", [&] { return dressed(makeHatch()); }},
        {"nurbs spline",
         [&] {
           AcGePoint3dArray points;
           for (double x : {0.0, 1.0, 2.0, 3.0}) points.append(AcGePoint3d(x, x * x, 0));
           // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots. The weights are not all
           // equal, so losing them would change the curve and not only its rational flag.
           AcGeDoubleArray knots, weights;
           for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
           for (double w : {1.0, 0.5, 0.5, 1.0}) weights.append(w);
           return dressed(new AcDbSpline(3, Adesk::kTrue, Adesk::kFalse, Adesk::kFalse, points, knots, weights));
         }},
        {"fit spline",
         [&] {
           AcGePoint3dArray points;
           for (double x : {0.0, 1.0, 3.0}) points.append(AcGePoint3d(x, 1, 0));
           // The other way to define a spline: points to pass through, order 4 and a fit tolerance
           // of 0.01, with no knots or weights given.
           auto* s = new AcDbSpline(points, 4, 0.01);
           return dressed(s);
         }},
        {"region",
         [&] {
           AcGePoint3dArray outline;
           outline.append(AcGePoint3d(0, 0, 0));
           // In this order the shoelace sum gives a signed area of -12 for the 4 by 3 rectangle. A
           // reader or writer that turns the outline counter-clockwise would therefore change the
           // record.
           outline.append(AcGePoint3d(0, 3, 0));  // clockwise seen from above
           outline.append(AcGePoint3d(4, 3, 0));
           outline.append(AcGePoint3d(4, 0, 0));
           return dressed(new AcDbRegion(outline));
         }},
        {"null region", [&] { return dressed(new AcDbRegion()); }},
        {"block reference",
         [&] {
           auto* r = new AcDbBlockReference(AcGePoint3d(1, 2, 3), door);
           // The three factors differ, so swapped axes cannot go unnoticed. The layout test
           // expects the 3 in group 42.
           r->setScaleFactors(AcGeVector3d(2, 3, 1));
           r->setRotation(0.5);
           return dressed(r);
         }},
        {"multiple insert", [&] { return dressed(new AcDbMInsertBlock(AcGePoint3d(1, 2, 0), door, 3, 2, 1.5, 2.5)); }},
        {"viewport",
         [&] {
           auto* v = new AcDbViewport();
           v->setCenterPoint(AcGePoint3d(5, 4, 0));
           v->setWidth(10);
           v->setHeight(8);
           v->setViewCenter(AcGePoint2d(100, 50));
           v->setViewTarget(AcGePoint3d(1, 1, 0));
           v->setViewDirection(AcGeVector3d(0, 0, 1));
           v->setViewHeight(400);
           v->setTwistAngle(0.25);
           v->setLensLength(35);
           v->setPerspectiveOn();
           v->setNonRectClipOn();
           v->setNonRectClipEntityId(walls);  // any id: the record keeps it
           // The axes are the world's turned by 90 degrees about Z. They are perpendicular unit
           // vectors, as a coordinate system needs, yet differ from the world axes.
           v->setUcs(AcGePoint3d(1, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
           v->hostSetNumber(2);
           return dressed(v);
         }},
        {"ray",
         [&] {
           auto* r = new AcDbRay();
           r->setBasePoint(AcGePoint3d(1, 2, 3));
           r->setUnitDir(AcGeVector3d(0, 1, 0));
           return dressed(r);
         }},
        {"xline",
         [&] {
           auto* x = new AcDbXline();
           x->setBasePoint(AcGePoint3d(-1, 2, 0));
           x->setUnitDir(AcGeVector3d(0, 0, 1));
           return dressed(x);
         }},
        {"point",
         [&] {
           auto* p = new AcDbPoint(AcGePoint3d(1, 2, 3));
           p->setThickness(0.5);
           p->setEcsRotation(0.75);
           return dressed(p);
         }},
        {"solid", [&] { return dressed(new AcDbSolid(AcGePoint3d(0, 0, 1), AcGePoint3d(2, 0, 1), AcGePoint3d(0, 2, 1))); }},
    };
  }

  // A polyline loop and an edge loop of every edge kind.
  static AcDbHatch* makeHatch() {
    // The hatch is returned as a raw pointer that the caller owns: the hatch case wraps it through
    // dressed, the undo test in a unique_ptr.
    auto* h = new AcDbHatch();
    h->setPattern(AcDbHatch::kPreDefined, "ANSI31");
    h->setPatternScale(2.0);
    h->setPatternAngle(0.5);
    h->setHatchStyle(AcDbHatch::kOuter);
    h->setElevation(1.25);
    AcGePoint2dArray vertices;
    vertices.append(AcGePoint2d(0, 0));
    vertices.append(AcGePoint2d(10, 0));
    vertices.append(AcGePoint2d(10, 10));
    // There are two bulges for three vertices, so the last vertex is given none.
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.5);
    h->appendLoop(AcDbHatch::kExternal, vertices, bulges);
    AcGeLineSeg2d line(AcGePoint2d(1, 1), AcGePoint2d(3, 1));
    // The angles are measured from the reference vector (0,-1), not from the X axis: the start at
    // 1.5 lies about -0.07 radians from X. Code that drops the reference vector turns the arc by a
    // quarter.
    AcGeCircArc2d ccw(AcGePoint2d(3, 2), 1.0, 1.5, 3.0, AcGeVector2d(0, -1));
    // The last argument makes this arc clockwise, so both directions of a circular edge are
    // covered.
    AcGeCircArc2d cw(AcGePoint2d(2, 2), 0.5, 0.25, 2.0, AcGeVector2d::kXAxis, true);
    AcGeEllipArc2d ellipse(AcGePoint2d(2, 3), AcGeVector2d(2, 0), AcGeVector2d(0, 1), 2.0, 1.0, 0.5, 2.5);
    AcGePoint2dArray fit;
    fit.append(AcGePoint2d(1, 3));
    fit.append(AcGePoint2d(1, 2));
    fit.append(AcGePoint2d(1, 1));
    AcGeNurbCurve2d spline(fit);
    // The array holds addresses of local curves. They must not be deleted through it, and they are
    // valid only until this function returns.
    AcGeVoidPointerArray edges;
    // A void pointer does not tell which curve it points to, so types must have the matching kind
    // at the same index. Each append to edges is paired with one to types.
    AcGeIntArray types;
    edges.append(&line);
    types.append(AcDbHatch::kLine);
    edges.append(&ccw);
    types.append(AcDbHatch::kCirArc);
    edges.append(&cw);
    types.append(AcDbHatch::kCirArc);
    edges.append(&ellipse);
    types.append(AcDbHatch::kEllArc);
    edges.append(&spline);
    types.append(AcDbHatch::kSpline);
    h->appendLoop(AcDbHatch::kDefault, edges, types);
    return h;
  }
};

// Each case is written, turned into bytes, read back into a new object and written again, and the
// two item lists are compared. This catches whatever the reader drops or changes without naming a
// single property, but not a property that the writer never puts in the record.
TEST_F(RecordsTest, EveryEntityRoundTripsThroughTheDwgFiler) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const EntityPtr source = c.make();
    HostDwgItemFiler out;
    ASSERT_EQ(source->dwgOutFields(&out), Acad::eOk);
    // Through bytes too, as the native file keeps the items.
    const std::vector<std::uint8_t> bytes = out.toBytes();
    HostDwgItemFiler in;
    std::string error;
    ASSERT_TRUE(HostDwgItemFiler::fromBytes(bytes.data(), bytes.size(), in, error)) << error;
    // The ids are compared as well, so those rebuilt from bytes have to become ids of db again.
    // Filers that are read back directly in memory are given no database in the other tests.
    in.setReadingDatabase(&db);
    const EntityPtr copy = freshOf(*source);
    ASSERT_EQ(copy->dwgInFields(&in), Acad::eOk);
    // Reading has to stop exactly at the end of the record. Too few items read would otherwise
    // shift whatever came next in a longer stream.
    EXPECT_TRUE(in.atEnd());
    HostDwgItemFiler again;
    ASSERT_EQ(copy->dwgOutFields(&again), Acad::eOk);
    expectSameDwg(out, again);
  }
}

TEST_F(RecordsTest, EveryEntityRoundTripsThroughTheDxfFiler) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const EntityPtr source = c.make();
    const EntityPtr copy = freshOf(*source);
    ASSERT_EQ(readDxf(*copy, *source), Acad::eOk);
    expectSameDxf(dxfRecord(*source), dxfRecord(*copy));
    // Layer and colour are also checked on the object itself, because two records that both lacked
    // them would still compare equal.
    EXPECT_EQ(copy->layerId(), walls);
    EXPECT_EQ(copy->colorIndex(), 3);
  }
}

// An embedded object (101: an MTEXT's columns, a multi-line attribute's text) ends a record's
// own groups: its groups reuse the record's codes, and change nothing the host holds.
TEST_F(RecordsTest, AnEmbeddedObjectChangesNothingOfItsRecord) {
  // Turns plain group numbers into the enum type that the filer's write functions take.
  const auto code = [](int value) { return static_cast<AcDb::DxfCode>(value); };
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const EntityPtr source = c.make();
    std::vector<HostDxfSubEntity> parts;
    ASSERT_EQ(hostDxfSubEntities(source.get(), parts), Acad::eOk);
    if (!parts.empty()) continue;  // a 2D polyline's vertices are records of their own
    HostDxfItemFiler filer;
    ASSERT_EQ(source->dxfOutFields(&filer), Acad::eOk);
    // The values after group 101 differ from those of the cases. Were they applied to the circle,
    // group 10 would move its centre from (1,2,3) to (9,9,9) and group 40 would change its radius
    // from 4 to 9.
    filer.writeString(code(101), "Embedded Object");
    filer.writeInt16(code(70), 1);
    filer.writePoint3d(code(10), AcGePoint3d(9, 9, 9));
    filer.writeDouble(code(40), 9.0);
    filer.writeString(code(1), "embedded");
    filer.writeString(code(3), "embedded piece");
    filer.writeString(code(2), "EMBEDDED");
    filer.rewind();
    const EntityPtr copy = freshOf(*source);
    ASSERT_EQ(copy->dxfInFields(&filer), Acad::eOk);
    expectSameDxf(dxfRecord(*source), dxfRecord(*copy));
  }
}

TEST_F(RecordsTest, DxfRecordsUseTheStandardLayout) {
  // A few groups that other DXF readers rely on, checked by value.
  const auto find = [](const std::vector<HostDxfItem>& items, int code, int nth = 0) -> const HostDxfItem* {
    // The counter goes down only on items with the wanted code, since the && stops before it
    // otherwise. For nth = 1 the first match lowers it to 0 and the second is returned. The
    // pointer leads into the list passed in, so each record below is kept in a named variable
    // first.
    for (const HostDxfItem& item : items)
      if (item.code == code && nth-- == 0) return &item;
    return nullptr;
  };
  const std::vector<Case> all = cases();
  // Builds the named case and returns its record, or an empty list when no case has that name.
  const auto record = [&](const char* name) {
    for (const Case& c : all)
      if (std::strcmp(c.name, name) == 0) return dxfRecord(*c.make());
    return std::vector<HostDxfItem>();
  };

  const std::vector<HostDxfItem> arc = record("arc");
  // Marker 0 is the entity part's, so the arc's own markers are numbers 1 and 2: the circle part
  // comes first, then the arc part.
  ASSERT_NE(find(arc, 100, 1), nullptr);
  EXPECT_EQ(find(arc, 100, 1)->bytes, "AcDbCircle");
  EXPECT_EQ(find(arc, 100, 2)->bytes, "AcDbArc");
  // The case starts at 0.5 radians, which is about 28.65 degrees in the record.
  EXPECT_DOUBLE_EQ(find(arc, 50)->coordinates[0], 0.5 * 180.0 / M_PI);  // degrees
  EXPECT_EQ(find(arc, 8)->bytes, "Walls");
  EXPECT_EQ(find(arc, 6)->bytes, "Continuous");
  EXPECT_EQ(find(arc, 62)->integer, 3);
  EXPECT_EQ(find(arc, 370)->integer, 35);
  EXPECT_EQ(find(arc, 48)->coordinates[0], 2.5);

  const std::vector<HostDxfItem> polyline = record("polyline");
  EXPECT_EQ(find(polyline, 90)->integer, 3);
  // Closed gives 1 and linetype generation gives 128, so the group holds 129.
  EXPECT_EQ(find(polyline, 70)->integer, 1 | 128);
  // The vertices carry only x and y. The elevation is one value for the whole polyline and is not
  // repeated as a z.
  EXPECT_EQ(find(polyline, 10)->dimensions, 2);
  EXPECT_EQ(find(polyline, 40)->coordinates[0], 0.25);  // only the first vertex has widths
  EXPECT_EQ(find(polyline, 40, 1), nullptr);
  // The bulges are 0.5, none and -1.0. The second group 42 is the third vertex's, which shows that
  // a zero bulge is not written and that groups cannot be matched to vertices by counting them.
  EXPECT_EQ(find(polyline, 42, 1)->coordinates[0], -1.0);

  const std::vector<HostDxfItem> insert = record("block reference");
  EXPECT_EQ(find(insert, 2)->bytes, "Door");
  // The same group number means the y scale here and a bulge in the polyline above. Its meaning
  // depends on the subclass it stands in.
  EXPECT_EQ(find(insert, 42)->coordinates[0], 3.0);

  const std::vector<HostDxfItem> line = record("line");
  EXPECT_EQ(find(line, 60)->integer, 1);

  const std::vector<HostDxfItem> mtext = record("mtext");
  // The contents are 4 + 260 + 2 + 260 = 526 bytes. They are cut into two pieces of 250 in group
  // 3, and the remaining 26 follow in group 1.
  EXPECT_EQ(find(mtext, 3)->bytes.size(), 250u);
  EXPECT_EQ(find(mtext, 3, 1)->bytes.size(), 250u);
  EXPECT_EQ(find(mtext, 1)->bytes.size(), 4u + 260 + 2 + 260 - 500);

  const std::vector<HostDxfItem> polyline2d = record("2d polyline");
  int vertices = 0, seqends = 0;
  for (const HostDxfItem& item : polyline2d) {
    // A group 0 appears in this list only through the markers that dxfRecord adds, and each
    // comparison adds 0 or 1 to its count.
    vertices += item.code == 0 && item.bytes == "VERTEX";
    seqends += item.code == 0 && item.bytes == "SEQEND";
  }
  EXPECT_EQ(vertices, 3);
  EXPECT_EQ(seqends, 1);
}

TEST_F(RecordsTest, PointsOfTiltedEntitiesAreWrittenInObjectCoordinates) {
  // The normal leans halfway between Y and Z, so object and world coordinates differ clearly. With
  // a normal along Z both would be the same and the test would show nothing.
  const AcGeVector3d normal = AcGeVector3d(0, 1, 1).normal();
  AcDbArc arc(AcGePoint3d(1, 2, 3), normal, 2.0, 0.25, 1.0);
  HostDxfItemFiler filer;
  ASSERT_EQ(arc.dxfOutFields(&filer), Acad::eOk);
  const HostDxfItem* center = nullptr;
  for (const HostDxfItem& item : filer.items())
    if (item.code == 10) center = &item;
  ASSERT_NE(center, nullptr);
  // The expected point is the world centre taken into the arc's plane. Its z is the distance along
  // the normal, (2 + 3) / sqrt(2), about 3.54, where the world z is 3.
  const AcGePoint3d ocs = AcGeMatrix3d::worldToPlane(normal) * AcGePoint3d(1, 2, 3);
  EXPECT_NEAR(center->coordinates[0], ocs.x, 1e-12);
  EXPECT_NEAR(center->coordinates[2], ocs.z, 1e-12);
  // Makes sure that the written centre is not simply the world point, which the two comparisons
  // above would accept if the transform did nothing.
  EXPECT_GT(std::fabs(center->coordinates[0] - 1.0) + std::fabs(center->coordinates[1] - 2.0), 0.1);

  AcDbArc copy;
  filer.rewind();
  ASSERT_EQ(copy.dxfInFields(&filer), Acad::eOk);
  // Reading has to undo the transform. That is possible only with the normal, which stands in the
  // same record.
  EXPECT_TRUE(copy.center().isEqualTo(AcGePoint3d(1, 2, 3)));
  EXPECT_TRUE(copy.normal().isEqualTo(normal));
  EXPECT_NEAR(copy.startAngle(), 0.25, 1e-12);
}

TEST_F(RecordsTest, ExtendedDataAndReactorsSurviveTheDwgRoundTrip) {
  AcDbPolyline polyline;
  polyline.addVertexAt(0, AcGePoint2d(1, 1));
  // The zero byte in the middle is there on purpose: code that treats the chunk as a C string
  // would keep only the "a" and lose the rest of the three bytes.
  char bytes[] = {'a', '\0', 'b'};
  const ads_binary chunk{3, bytes};
  const double point[3] = {1, 2, 3};
  // The list is variadic and ends with the 0, so each value must have the type its code implies.
  // 0x92F68FF4 is too large for a signed 32-bit number, and the cast makes it -1829335052. Two
  // applications are given, the first with a braced group and one value of nearly every kind.
  resbuf* xdata = acutBuildList(1001, "TRVI_NM", 1000, "\xF8 text", 1002, "{", 1070, -3, 1071,
                                static_cast<std::int32_t>(0x92F68FF4), 1040, 0.1, 1010, point, 1004, &chunk, 1002,
                                "}", 1001, "OTHER", 1005, "1F", 0);
  ASSERT_NE(xdata, nullptr);
  ASSERT_EQ(polyline.setXData(xdata), Acad::eOk);
  // The caller still owns the chain after setXData and releases it here.
  acutRelRb(xdata);
  // The order matters: the expected list further down is walls, then door.
  polyline.addPersistentReactor(walls);
  polyline.addPersistentReactor(door);

  // Flattens a chain to text so that two chains can be compared as strings, and releases the chain
  // it is given. Each call therefore needs a chain of its own. Reals appear with six decimals, and
  // of a point only the second coordinate.
  const auto chainText = [](resbuf* chain) {
    std::string text;
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
      text += std::to_string(node->restype) + ":";
      switch (hostResbufKind(node->restype)) {
        case HostResbufKind::kText: text += node->resval.rstring; break;
        case HostResbufKind::kReal: text += std::to_string(node->resval.rreal); break;
        case HostResbufKind::kPoint: text += std::to_string(node->resval.rpoint[1]); break;
        case HostResbufKind::kInt16: text += std::to_string(node->resval.rint); break;
        case HostResbufKind::kInt32: text += std::to_string(node->resval.rlong); break;
        // Building the string from the length keeps the embedded zero byte.
        case HostResbufKind::kBinary: text += std::string(node->resval.rbinary.buf, node->resval.rbinary.clen); break;
        default: break;
      }
      text += ";";
    }
    acutRelRb(chain);
    return text;
  };
  const std::string expected = chainText(polyline.xData());
  // The reactor list stores void pointers. Those of persistent reactors stand for object ids and
  // have to be turned back into ids before they are compared.
  const auto reactorIds = [](const AcDbObject& object) {
    std::vector<AcDbObjectId> ids;
    for (void* entry : *object.reactors()) ids.push_back(acdbPersistentReactorObjectId(entry));
    return ids;
  };

  struct FilerCase {
    AcDb::FilerType type;
    bool reactorsKept;
  };
  // Extended data must survive under all three filer types, but reactors only in a file or undo
  // record. A copy starts without them.
  for (const FilerCase& f : {FilerCase{AcDb::kFileFiler, true}, FilerCase{AcDb::kUndoFiler, true},
                             FilerCase{AcDb::kCopyFiler, false}}) {
    SCOPED_TRACE(f.type);
    HostDwgItemFiler filer(f.type);
    ASSERT_EQ(polyline.dwgOutFields(&filer), Acad::eOk);
    AcDbPolyline copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(chainText(copy.xData()), expected);
    const std::vector<AcDbObjectId> expectedReactors =
        f.reactorsKept ? std::vector<AcDbObjectId>{walls, door} : std::vector<AcDbObjectId>{};
    EXPECT_EQ(reactorIds(copy), expectedReactors);
  }

  // The file layer's extended-data helpers give back the same chain.
  HostDxfItemFiler dxf;
  ASSERT_EQ(hostWriteXDataDxf(&polyline, &dxf), Acad::eOk);
  AcDbPolyline fromDxf;
  ASSERT_EQ(hostReadXDataDxf(&fromDxf, dxf.items()), Acad::eOk);
  EXPECT_EQ(chainText(fromDxf.xData()), expected);
  // The first item is the application name in group 1001. Without it the values belong to no
  // application, so the reader must refuse the list, and the check after it shows that the data
  // already held stays in place.
  std::vector<HostDxfItem> noApplication(dxf.items().begin() + 1, dxf.items().end());
  EXPECT_EQ(hostReadXDataDxf(&fromDxf, noApplication), Acad::eBadDxfSequence);
  EXPECT_EQ(chainText(fromDxf.xData()), expected);
}

// A polyline record damaged after its entity part: the reader answers 67, does not crash or
// allocate without bound, and leaves the live polyline as it was.
TEST_F(RecordsTest, DamagedDwgRecordsAnswerImproperlyRead) {
  // A case only appends the polyline's own part. The entity part before it is written intact by
  // the test, so the failure comes from the appended items.
  struct Damage {
    const char* name;
    std::function<void(HostDwgItemFiler&)> write;
  };
  const Damage damages[] = {
      {"negative vertex count", [](HostDwgItemFiler& f) { f.writeInt32(-5); }},
      {"count beyond the record", [](HostDwgItemFiler& f) {
         // The count claims a million vertices while a single flag follows. The count alone cannot
         // decide how much memory to reserve.
         f.writeInt32(1000000);
         f.writeBool(false);
       }},
      {"wrong item type", [](HostDwgItemFiler& f) { f.writeDouble(3.0); }},
      {"zero normal", [](HostDwgItemFiler& f) {
         // Every item here has the right type and the count of zero is valid, so only the value of
         // the normal is wrong. A vector of length zero has no direction and cannot be made a unit
         // vector.
         f.writeInt32(0);
         f.writeBool(false);
         f.writeBool(false);
         for (int i = 0; i < 3; ++i) f.writeDouble(0.0);
         f.writeVector3d(AcGeVector3d(0, 0, 0));
       }},
  };
  // The same polyline is used for every case. Something left behind by one failed read would still
  // be there in the next.
  AcDbPolyline live;
  live.addVertexAt(0, AcGePoint2d(7, 7));
  live.addVertexAt(1, AcGePoint2d(8, 8));
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    HostDwgItemFiler filer;
    // The qualified call bypasses the virtual override and writes the entity part only, so the
    // damaged items stand exactly where the polyline's own data is expected.
    ASSERT_EQ(live.AcDbEntity::dwgOutFields(&filer), Acad::eOk);
    d.write(filer);
    const Acad::ErrorStatus es = live.dwgInFields(&filer);
    EXPECT_EQ(es, Acad::eDwgObjectImproperlyRead);
    // The failure is kept in the filer as well as returned, so code that looks only at the filer
    // afterwards learns of it too.
    EXPECT_EQ(filer.filerStatus(), Acad::eDwgObjectImproperlyRead);
    EXPECT_EQ(live.numVerts(), 2u);
  }

  // The base part checks its own counts and values too.
  HostDwgItemFiler xdata;
  // A record's base part built by hand, with null ids and no reactors. It claims one item of
  // extended data whose group is 70, while extended data uses groups from 1000 up.
  xdata.writeSoftPointerId(AcDbObjectId::kNull);
  xdata.writeInt32(0);
  xdata.writeHardOwnershipId(AcDbObjectId::kNull);
  xdata.writeInt32(1);
  xdata.writeInt16(70);  // no extended-data group
  xdata.writeInt16(1);
  AcDbLine line;
  EXPECT_EQ(line.dwgInFields(&xdata), Acad::eDwgObjectImproperlyRead);
  HostDwgItemFiler colour;
  // The object part is written by the class itself, and the entity part then follows by hand. The
  // colour 999 lies outside the range of 0 to 256 that colour indexes use, while the items around
  // it hold ordinary values.
  AcDbLine().AcDbObject::dwgOutFields(&colour);
  colour.writeHardPointerId(AcDbObjectId::kNull);
  colour.writeHardPointerId(AcDbObjectId::kNull);
  colour.writeUInt16(999);
  colour.writeDouble(1.0);
  colour.writeInt16(-1);
  colour.writeInt16(0);
  EXPECT_EQ(line.dwgInFields(&colour), Acad::eDwgObjectImproperlyRead);
}

TEST_F(RecordsTest, DxfRecordsWithoutTheirSubclassMarkerAnswerBadSequence) {
  for (const Case& c : cases()) {
    const EntityPtr source = c.make();
    HostDxfItemFiler full;
    ASSERT_EQ(source->dxfOutFields(&full), Acad::eOk);
    // Without the entity's marker, and without the class's first own marker.
    for (int dropped : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (dropped == 0 ? " AcDbEntity" : " own marker"));
      HostDxfItemFiler damaged;
      int markers = 0;
      for (const HostDxfItem& item : full.items()) {
        // The counter moves only on markers, because the && stops first for other items, so
        // exactly one marker is left out. For the arc, dropped = 1 removes "AcDbCircle" but keeps
        // "AcDbArc", and the reader must not go on without the earlier one.
        if (item.code == 100 && markers++ == dropped) continue;
        damaged.appendItem(item);
      }
      const EntityPtr copy = freshOf(*source);
      EXPECT_EQ(copy->dxfInFields(&damaged), Acad::eBadDxfSequence);
      // The error has to be left in the filer too, not only in the return value.
      EXPECT_EQ(damaged.filerStatus(), Acad::eBadDxfSequence);
    }
  }
}

TEST_F(RecordsTest, DxfReadersRejectBadValuesAndResolveNames) {
  // A vertex count that the vertices do not match.
  AcDbPolyline polyline;
  polyline.addVertexAt(0, AcGePoint2d(1, 1));
  HostDxfItemFiler filer;
  polyline.dxfOutFields(&filer);
  HostDxfItemFiler wrongCount;
  // The items are copied by value, so they can be changed without touching the filer they come
  // from.
  for (HostDxfItem item : filer.items()) {
    // The record now announces three vertices but still holds one.
    if (item.code == 90) item.integer = 3;
    wrongCount.appendItem(item);
  }
  AcDbPolyline copy;
  EXPECT_EQ(copy.dxfInFields(&wrongCount), Acad::eBadDxfSequence);

  // A layer the drawing lacks is made; a block it lacks is an error.
  AcDbBlockReference reference(AcGePoint3d(0, 0, 0), door);
  HostDxfItemFiler insert;
  reference.dxfOutFields(&insert);
  HostDxfItemFiler renamed;
  for (HostDxfItem item : insert.items()) {
    // Both names are changed in one record to show how differently they are treated: an unknown
    // layer can be made with default properties, but an unknown block has no contents to insert.
    if (item.code == 8) item.bytes = "Fresh layer";
    if (item.code == 2) item.bytes = "No such block";
    renamed.appendItem(item);
  }
  AcDbBlockReference target;
  EXPECT_EQ(target.dxfInFields(&renamed), Acad::eKeyNotFound);
  // The read failed at the block name, yet the layer is already set, since the entity part comes
  // before the reference's own. The name is returned as an allocated string, which the caller
  // frees with acad_free.
  char* layer = target.layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(layer, "Fresh layer");
  acad_free(layer);

  // A body the region cannot hold stays a proxy rather than being lost.
  HostDxfItemFiler body;
  // A record with both markers in place and a valid layer, so that only the body text is unusable.
  // The status differs from the one for a bad sequence and asks for the object to be kept as a
  // proxy.
  body.writeString(AcDb::kDxfSubclass, "AcDbEntity");
  body.writeString(static_cast<AcDb::DxfCode>(8), "0");
  body.writeString(AcDb::kDxfSubclass, "AcDbModelerGeometry");
  body.writeInt16(static_cast<AcDb::DxfCode>(70), 1);
  body.writeString(static_cast<AcDb::DxfCode>(1), "not ACIS text");
  AcDbRegion region;
  EXPECT_EQ(region.dxfInFields(&body), Acad::eMakeMeProxy);
}

// Undo reads a record back into the live object: what it fills is replaced, not added to.
TEST_F(RecordsTest, UndoReReadReplacesWhatTheLiveObjectHolds) {
  // The state that undo has to bring back: three vertices, open, one application's data and one
  // reactor.
  AcDbPolyline polyline;
  for (unsigned int i = 0; i < 3; ++i) polyline.addVertexAt(i, AcGePoint2d(i, 0));
  resbuf* xdata = acutBuildList(1001, "APP", 1000, "before", 0);
  polyline.setXData(xdata);
  acutRelRb(xdata);
  polyline.addPersistentReactor(walls);
  HostDwgItemFiler undo(AcDb::kUndoFiler);
  ASSERT_EQ(polyline.dwgOutFields(&undo), Acad::eOk);

  // Each change here touches something the saved record also holds: the vertices grow to five, the
  // data goes to another application and the polyline is closed.
  polyline.addVertexAt(3, AcGePoint2d(9, 9));
  polyline.addVertexAt(4, AcGePoint2d(9, 8));
  xdata = acutBuildList(1001, "LATER", 1070, static_cast<short>(1), 0);
  polyline.setXData(xdata);
  acutRelRb(xdata);
  polyline.setClosed(Adesk::kTrue);

  undo.rewind();
  ASSERT_EQ(polyline.dwgInFields(&undo), Acad::eOk);
  EXPECT_EQ(polyline.numVerts(), 3u);
  EXPECT_FALSE(polyline.isClosed());
  // Asking for this application alone must give nothing. If the old data were merged in instead of
  // replacing the new, "LATER" would still be found.
  resbuf* later = polyline.xData("LATER");
  EXPECT_EQ(later, nullptr);
  acutRelRb(later);
  // The reactor was never removed, so a read that only adds would leave it listed twice.
  EXPECT_EQ(polyline.reactors()->length(), 1);

  // The hatch's loops likewise.
  std::unique_ptr<AcDbHatch> hatch(makeHatch());
  HostDwgItemFiler hatchUndo(AcDb::kUndoFiler);
  ASSERT_EQ(hatch->dwgOutFields(&hatchUndo), Acad::eOk);
  // The hatch goes from two loops to one and then, with the two appended, to three. A read that
  // added its loops to those would end with five, and the saved record has to bring back exactly
  // two.
  hatch->removeLoopAt(0);
  AcGePoint2dArray square;
  // Only the points (0,0) and (1,1) go in, which is enough to change the loop count. The loops are
  // also given an empty bulge list.
  for (double x : {0.0, 1.0}) square.append(AcGePoint2d(x, x));
  hatch->appendLoop(AcDbHatch::kDefault, square, AcGeDoubleArray());
  hatch->appendLoop(AcDbHatch::kDefault, square, AcGeDoubleArray());
  hatchUndo.rewind();
  ASSERT_EQ(hatch->dwgInFields(&hatchUndo), Acad::eOk);
  EXPECT_EQ(hatch->numLoops(), 2);
  HostDwgItemFiler again(AcDb::kUndoFiler);
  hatch->dwgOutFields(&again);
  // A matching loop count would not show that they are the right loops, so the whole record is
  // compared as well.
  expectSameDwg(hatchUndo, again);
}

// .cdw files written before linetypes kept their dashes, texts their generation flags and
// layouts their paper or flags hold records that end before those items; they read with the
// defaults.
TEST_F(RecordsTest, RecordsOfOlderFilesEndBeforeTheirTrailingItemsAndKeepTheirDefaults) {
  // Makes a short record by writing the object in full and cutting items off the end. Dropping
  // more items than were written is not allowed, since the unsigned subtraction would wrap. It
  // works only as long as the items in question are the last ones written.
  const auto withoutLast = [](const AcDbObject& object, std::size_t dropped) {
    HostDwgItemFiler written;
    object.dwgOutFields(&written);
    std::vector<HostDwgItem> items = written.items();
    items.resize(items.size() - dropped);
    auto older = std::make_unique<HostDwgItemFiler>();
    older->swapItems(items);
    return older;
  };
  AcDbText text;
  text.setTextString("older");
  auto textRecord = withoutLast(text, 1);
  AcDbText readText;
  // Mirroring is switched on before the read, so the check below passes only if the reader sets
  // the default for the missing item. Leaving the flag alone would keep it mirrored.
  readText.mirrorInX(true);
  ASSERT_EQ(readText.dwgInFields(textRecord.get()), Acad::eOk);
  EXPECT_FALSE(readText.isMirroredInX());
  EXPECT_STREQ(readText.textStringConst(), "older");

  AcDbLinetypeTableRecord dashed;
  dashed.setName("OLDER");
  dashed.setPatternLength(0.5);
  auto linetypeRecord = withoutLast(dashed, 1);  // the dash count of an empty pattern
  AcDbLinetypeTableRecord readLinetype;
  ASSERT_EQ(readLinetype.dwgInFields(linetypeRecord.get()), Acad::eOk);
  EXPECT_EQ(readLinetype.patternLength(), 0.5);
  EXPECT_EQ(readLinetype.numDashes(), 0);

  AcDbLayout sheet;
  sheet.setLayoutName("Older");
  // The limits are the 420 by 297 sheet moved by -5 in both directions: -5 + 420 = 415 and -5 +
  // 297 = 292. None of these values equals a default, so kept and defaulted values can be told
  // apart.
  ASSERT_EQ(sheet.hostSetPaper(AcDbLayout::kMillimeters, 420, 297, AcDbLayout::k90degrees, AcGePoint2d(-5, -5),
                               AcGePoint2d(415, 292)),
            Acad::eOk);
  // The default is true, so false can only come from a record that still has its flags.
  sheet.setPSLTSCALE(false);
  // Without the paper and flags (units, width, height, rotation, limits, flags), without the
  // flags, and whole: the reader tells which, so that the file's values kept beside it are taken.
  for (std::size_t dropped : {7u, 1u, 0u}) {
    SCOPED_TRACE(dropped);
    auto layoutRecord = withoutLast(sheet, dropped);
    AcDbLayout readLayout;
    ASSERT_EQ(readLayout.dwgInFields(layoutRecord.get()), Acad::eOk);
    const char* name = nullptr;
    readLayout.getLayoutName(name);
    EXPECT_STREQ(name, "Older");
    // The starting values of -1 are neither the defaults nor the sheet's size, so a call that left
    // them untouched would be noticed.
    double width = -1.0, height = -1.0;
    readLayout.getPlotPaperSize(width, height);
    AcGePoint2d limMin, limMax;
    readLayout.getLimits(limMin, limMax);
    // Dropping one item removes just the flags, so the paper values are still read. Dropping seven
    // removes both.
    const bool paper = dropped < 7;
    EXPECT_EQ(readLayout.plotPaperUnits(), paper ? AcDbLayout::kMillimeters : AcDbLayout::kInches);
    EXPECT_EQ(readLayout.plotRotation(), paper ? AcDbLayout::k90degrees : AcDbLayout::k0degrees);
    EXPECT_EQ(width, paper ? 420.0 : 0.0);
    EXPECT_EQ(height, paper ? 297.0 : 0.0);
    EXPECT_EQ(limMin, paper ? AcGePoint2d(-5, -5) : AcGePoint2d(0, 0));
    EXPECT_EQ(limMax, paper ? AcGePoint2d(415, 292) : AcGePoint2d(12, 9));
    // False is expected only from the whole record. With one or seven items dropped the flags are
    // missing and the default of true returns.
    EXPECT_EQ(readLayout.getPSLTSCALE(), dropped != 0);
    // Reports a short record in both cases, even when only the flags are missing and the paper
    // itself was read.
    EXPECT_EQ(readLayout.hostReadEarlierRecord(), dropped != 0);
  }
}

}  // namespace
