// When two bar marks describe the same bar: a table of mark pairs against the order of the
// tests; the segment tolerances; likeness through the companion; makeLike; and the merge of
// equal stirrup marks that the numbering now performs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "AcGePolyline3d.h"
#include "BarMarkValueFixture.h"
#include "DrawingEntities.h"
#include "HostRecordingDraw.h"
#include "RecordingReinforcement.h"
#include "TRV_CAcMeshField.h"
#include "TRV_CBarMark.h"
#include "TRV_CExtractAdds.h"
#include "TRV_CMeshParam.h"
#include "TRV_CMeshRow.h"
#include "TRV_CMeshPlaced.h"
#include "TRV_CPM.h"
#include "TRV_CRcBMView.h"
#include "TRV_CRcBending.h"
#include "TRV_CRcCoupling.h"
#include "TRV_CRcParam.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_objectopen.h"

namespace {

using View = TRV_CViewObject::ViewType;
constexpr double kUnset = TRV_CBarMark::kUnset;

struct Vertex {
  double x, y;
};

// An addition of the original view: a coupler 'c', thread 't', nut 'n' or bending label 'b'
// (whose factor is its text read as a number).
struct End {
  char kind;
  short vertex;
  const char* text;
  const char* material;
};

// What a mark of the table is made of; the defaults are the A2 bar "3" of the sample drawing.
struct MarkSpec {
  std::vector<Vertex> vertices{{0, 0.8}, {0, 0}, {2.4, 0}};
  int form = 18;
  double diameter = 16.0;
  const char* material = "B500B";
  const char* subLabel = "";
  const char* smType = "";
  double smLength = kUnset;
  double startStraight = kUnset;
  TRV_CNBEnums::HookType startHook = TRV_CNBEnums::kNoHook;
  TRV_CNBEnums::HookType endHook = TRV_CNBEnums::kNoHook;
  std::vector<AcGePoint3d> bar3D;  // a free 3D bar for form 40
  int additions = 0;               // entries of the original view's addition list
  std::vector<End> ends;           // additions made of the companion's classes
};

MarkSpec with(const std::function<void(MarkSpec&)>& change) {
  MarkSpec spec;
  change(spec);
  return spec;
}

MarkSpec ends(std::vector<End> additions) {
  return with([&](MarkSpec& s) { s.ends = std::move(additions); });
}

class BarMarkCompare : public BarMarkValueFixture {
 protected:
  void SetUp() override {
    BarMarkValueFixture::SetUp();
    TRV_CRcCoupling::rxInit();
    TRV_CRcThread::rxInit();
    TRV_CRcNut::rxInit();
    TRV_CRcBending::rxInit();
    registerBarClasses();
  }
  void TearDown() override {
    delete m_other;
    m_other = nullptr;
    BarMarkValueFixture::TearDown();
  }

  // The mark with one original view, in the working drawing or in db.
  AcDbObjectId markId(const MarkSpec& spec, const char* label, AcDbDatabase* db = nullptr) {
    db = db != nullptr ? db : m_db;
    auto* view = new TRV_CRcBMView(View::kOrig_BM);
    view->reset(Adesk::kFalse, 0);
    for (unsigned i = 0; i < spec.vertices.size(); ++i)
      view->addVertexAt(i, AcGePoint2d(spec.vertices[i].x, spec.vertices[i].y));
    if (!spec.bar3D.empty()) {
      AcGePoint3dArray points;
      for (const AcGePoint3d& p : spec.bar3D) points.append(p);
      view->get3DBarDataNc() = AcGePolyline3d(points);
    }
    for (int i = 0; i < spec.additions; ++i) view->getAdditionIdsNc().append(AcDbObjectId::kNull);
    const AcDbObjectId viewId = testsupport::appendEntityId(db->modelSpaceId(), view);
    for (const End& end : spec.ends) {
      const AcGePoint3d at(0.5, 0.5, 0.0);
      TRV_CAdditions* addition = nullptr;
      switch (end.kind) {
        case 'c': addition = new TRV_CRcCoupling(viewId, end.vertex, at, 0.0, end.text, end.material); break;
        case 't': addition = new TRV_CRcThread(viewId, end.vertex, at, 0.0, end.text, end.material); break;
        case 'n': addition = new TRV_CRcNut(viewId, end.vertex, at, 0.0, end.text, end.material); break;
        default: addition = new TRV_CRcBending(viewId, end.vertex, at, 0.0, std::atof(end.text)); break;
      }
      TRV_CRcBMView* opened = nullptr;
      EXPECT_EQ(acdbOpenObject(opened, viewId, AcDb::kForWrite), Acad::eOk);
      opened->getAdditionIdsNc().append(testsupport::appendEntityId(db->modelSpaceId(), addition));
      opened->close();
    }
    TRV_CExGeoAdds geo;
    geo.setStDiam(spec.diameter);
    geo.setShape(static_cast<TRV_CNBEnums::ShapeForm>(spec.form));
    geo.getHookValuesNc().m_LengthDS[0] = spec.startStraight;
    geo.getHookValuesNc().m_HookType[0] = spec.startHook;
    geo.getHookValuesNc().m_HookType[1] = spec.endHook;
    auto* mark = new TRV_CBarMark(geo, TRV_CExDimAdds(), 0.0, spec.material);
    mark->setLabelSubLabel({label, spec.subLabel});
    mark->setSMTypeDBX(spec.smType);
    mark->setSMLength(spec.smLength);
    mark->getViewIdsNc().append(viewId);
    const AcDbObjectId id = testsupport::appendEntityId(db->modelSpaceId(), mark);
    view->setBarMarkId(id);
    return id;
  }
  TRV_CBarMark* mark(const MarkSpec& spec, const char* label = "1", AcDbDatabase* db = nullptr) {
    TRV_CBarMark* made = nullptr;
    EXPECT_EQ(acdbOpenObject(made, markId(spec, label, db), AcDb::kForRead), Acad::eOk);
    made->close();
    return made;
  }
  AcDbDatabase* otherDrawing() {
    if (m_other == nullptr) m_other = new AcDbDatabase();
    return m_other;
  }

  AcDbDatabase* m_other = nullptr;
};

// Each pair differs from the sample A2 bar in one respect; the label always differs, which
// the comparison does not look at.
TEST_F(BarMarkCompare, PairsOfMarksAnswerInTheOrderOfTheTests) {
  const MarkSpec plain;
  // A free 3D bar whose last leg rises to z.
  auto free3D = [](double z) {
    return with([z](MarkSpec& s) {
      s.form = 40;
      s.bar3D = {{0, 0, 0}, {1, 0, 0}, {1, 0, z}};
    });
  };
  auto stirrup = [](double length, double diameter) {
    return with([=](MarkSpec& s) {
      s.smType = "Q257";
      s.smLength = length;
      s.diameter = diameter;
    });
  };
  struct Case {
    const char* what;
    MarkSpec a, b;
    int equal;
  };
  const Case cases[] = {
      {"same bar", plain, plain, 1},
      {"end leg 5 mm longer (end tolerance 10 mm)", plain, with([](MarkSpec& s) { s.vertices[0].y = 0.805; }), 1},
      {"end leg 15 mm longer", plain, with([](MarkSpec& s) { s.vertices[0].y = 0.815; }), 0},
      {"mirrored", plain, with([](MarkSpec& s) { s.vertices = {{0, 0.8}, {0, 0}, {-2.4, 0}}; }), 1},
      {"reversed", plain, with([](MarkSpec& s) { s.vertices = {{2.4, 0}, {0, 0}, {0, 0.8}}; }), 1},
      {"turned and moved", plain, with([](MarkSpec& s) { s.vertices = {{4.2, 1}, {5, 1}, {5, 3.4}}; }), 1},
      {"legs of other lengths", plain, with([](MarkSpec& s) { s.vertices = {{0, 0.8}, {0, 0}, {2.0, 0}}; }), 0},
      {"diameter 1e-9 apart", plain, with([](MarkSpec& s) { s.diameter = 16.0 + 1e-9; }), 0},
      {"other diameter", plain, with([](MarkSpec& s) { s.diameter = 20.0; }), 0},
      {"other sub-label", plain, with([](MarkSpec& s) { s.subLabel = "W"; }), 0},
      {"other material", plain, with([](MarkSpec& s) { s.material = "S235"; }), 0},
      {"other form, same polyline", plain, with([](MarkSpec& s) { s.form = 23; }), 0},
      // Within GL_EPS for the diameter test, but the geometry additions differ: only marks
      // whose start straight lengths are set are told apart by it.
      {"diameter 1e-12 apart, straight lengths set", with([](MarkSpec& s) { s.startStraight = 0.1; }),
       with([](MarkSpec& s) {
         s.startStraight = 0.1;
         s.diameter = 16.0 + 1e-12;
       }),
       0},
      {"diameter 1e-12 apart, one straight length unset", with([](MarkSpec& s) { s.startStraight = 0.1; }),
       with([](MarkSpec& s) { s.diameter = 16.0 + 1e-12; }), 1},
      {"start straight lengths differ", with([](MarkSpec& s) { s.startStraight = 0.1; }),
       with([](MarkSpec& s) { s.startStraight = 0.2; }), 0},
      {"one addition more", plain, with([](MarkSpec& s) { s.additions = 1; }), 0},
      {"same couplers in another order", ends({{'c', 0, "M", "S1"}, {'t', 2, "G", ""}}),
       ends({{'t', 2, "G", ""}, {'c', 0, "M", "S1"}}), 1},
      {"a coupler against a nut", ends({{'c', 0, "M", ""}}), ends({{'n', 0, "M", ""}}), 0},
      {"coupler at the other end", ends({{'c', 0, "M", ""}}), ends({{'c', 2, "M", ""}}), 0},
      {"coupler of another text", ends({{'c', 0, "M", ""}}), ends({{'c', 0, "N", ""}}), 0},
      {"coupler of another material", ends({{'c', 0, "M", "S1"}}), ends({{'c', 0, "M", "S2"}}), 0},
      // The bending labels are compared by their factors only, wherever they stand.
      {"bending labels alike at other vertices", ends({{'b', 1, "4", ""}, {'c', 0, "M", ""}}),
       ends({{'c', 0, "M", ""}, {'b', 0, "4", ""}}), 1},
      {"bending labels of other factors", ends({{'b', 1, "4", ""}}), ends({{'b', 1, "5", ""}}), 0},
      {"stirrup meshes: any diameter, lengths 0.005 apart (tolerance 0.01)", stirrup(2.0, 16.0),
       stirrup(2.005, 0.0), 1},
      {"stirrup meshes: lengths 0.02 apart", stirrup(2.0, 16.0), stirrup(2.02, 16.0), 0},
      {"stirrup mesh against a bar", with([](MarkSpec& s) { s.smType = "Q257"; }), plain, 0},
      {"free 3D bars alike", free3D(2.0), free3D(2.004), 1},
      {"free 3D bars of other legs", free3D(2.0), free3D(2.5), 0},
      {"free 3D bar against a plane one", free3D(2.0), plain, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRV_CBarMark* a = mark(c.a, "1");
    TRV_CBarMark* b = mark(c.b, "2");
    EXPECT_EQ(*a == *b, c.equal);
    EXPECT_EQ(a->equal(*b), c.equal);
  }
  EXPECT_EQ(boxes(), 0u);
}

// The first three tests decide before anything else is looked at.
TEST_F(BarMarkCompare, ItselfAndAMarkOfAnotherDrawingAreEqualWithoutFurtherTests) {
  TRV_CBarMark* a = mark(MarkSpec{});
  EXPECT_EQ(*a == *a, 1);
  TRV_CBarMark* foreign = mark(with([](MarkSpec& s) { s.diameter = 8.0; }), "1", otherDrawing());
  EXPECT_EQ(*a == *foreign, 1);
  // Out of a database nothing is known of the drawing: the data decide.
  TRV_CBarMark loose;
  EXPECT_EQ(*a == loose, 0);
}

// A "B1" stirrup drawn with its hooks loses them against one drawn without, as first
// operand only.
TEST_F(BarMarkCompare, AB1WithHooksIsComparedWithoutThemWhenItComesFirst) {
  const MarkSpec withHooks = with([](MarkSpec& s) {
    s.form = 0;
    s.startHook = s.endHook = TRV_CNBEnums::kStdHook;
    s.vertices = {{0.1, 0.4}, {0, 0.5}, {0, 0}, {0.3, 0}, {0.3, 0.5}, {0, 0.5}, {0.1, 0.4}};
  });
  const MarkSpec bare = with([](MarkSpec& s) {
    s.form = 0;
    s.vertices = {{0, 0.5}, {0, 0}, {0.3, 0}, {0.3, 0.5}, {0, 0.5}};
  });
  TRV_CBarMark* hooked = mark(withHooks, "1");
  TRV_CBarMark* plain = mark(bare, "2");
  EXPECT_EQ(compare2DShapes(*hooked, *plain, 1), 1);
  EXPECT_EQ(compare2DShapes(*plain, *hooked, 1), 0);
}

TEST_F(BarMarkCompare, SegmentTolerancesGiveTheEndValueNextToTheHooks) {
  const double m = 0.005 + GL_EPS, e = 0.01 + GL_EPS;
  const std::vector<Vertex> five{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}};
  struct Case {
    const char* what;
    MarkSpec spec;
    std::vector<double> tols;
  };
  const Case cases[] = {
      {"no hooks", with([&](MarkSpec& s) { s.vertices = five; s.form = 31; }), {e, m, m, e}},
      {"start hook", with([&](MarkSpec& s) {
         s.vertices = five;
         s.form = 31;
         s.startHook = TRV_CNBEnums::kStdHook;
       }),
       {m, e, m, e}},
      {"both hooks", with([&](MarkSpec& s) {
         s.vertices = five;
         s.form = 31;
         s.startHook = s.endHook = TRV_CNBEnums::kStdHook;
       }),
       {m, e, e, m}},
      {"B1 uses the mid value", with([&](MarkSpec& s) { s.vertices = five; s.form = 0; }), {m, m, m, m}},
      // Two vertices and a start hook: the end segment is the only one there is.
      {"too short for its hook", with([](MarkSpec& s) {
         s.vertices = {{0, 0}, {1, 0}};
         s.startHook = TRV_CNBEnums::kStdHook;
       }),
       {e}},
      {"single vertex", with([](MarkSpec& s) { s.vertices = {{0, 0}}; }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcArray<double> tols;
    tols.append(99.0);
    mark(c.spec)->setTolerances4Compare(tols, 1);
    ASSERT_EQ(tols.length(), static_cast<int>(c.tols.size()));
    for (int i = 0; i < tols.length(); ++i) EXPECT_NEAR(tols[i], c.tols[static_cast<std::size_t>(i)], 1e-15) << i;
  }
  // Similarity mode takes the larger values; a mark without views has none.
  AcArray<double> tols;
  mark(with([&](MarkSpec& s) { s.vertices = five; }))->setTolerances4Compare(tols, 0);
  EXPECT_NEAR(tols[0], 0.05 + GL_EPS, 1e-15);
  EXPECT_NEAR(tols[1], 0.01 + GL_EPS, 1e-15);
  TRV_CBarMark viewless;
  viewless.setTolerances4Compare(tols, 1);
  EXPECT_TRUE(tols.isEmpty());
}

TEST_F(BarMarkCompare, CompareTwo3DPolylinesSegmentBySegment) {
  auto poly = [](std::initializer_list<AcGePoint3d> points) {
    AcGePoint3dArray array;
    for (const AcGePoint3d& p : points) array.append(p);
    return AcGePolyline3d(array);
  };
  AcArray<double> tols;
  tols.append(0.01);
  tols.append(0.001);
  bool flag = true;
  const AcGePolyline3d base = poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(compare3DPoly(base, poly({{0.005, 0, 0}, {1, 0, 0}, {1, 1, 0}}), tols, flag), 1);
  EXPECT_EQ(compare3DPoly(base, poly({{0, 0, 0}, {1, 0, 0}, {1, 1.005, 0}}), tols, flag), 0);
  EXPECT_EQ(compare3DPoly(base, poly({{0, 0, 0}, {1, 0, 0}}), tols, flag), 0);
  EXPECT_EQ(compare3DPoly(poly({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}), poly({{0, 0, 0}, {1, 0, 0}, {0, 0.001, 0}}), tols,
                          flag),
            0);
  EXPECT_TRUE(flag);
}

TEST_F(BarMarkCompare, LikenessIsTheCompanionsToDecide) {
  TRV_CBarMark* a = mark(MarkSpec{}, "1");
  TRV_CBarMark* b = mark(with([](MarkSpec& s) { s.diameter = 20.0; }), "2");
  TRV_CMeshPlaced loose;  // no field: no stirrup
  EXPECT_EQ(a->like(*b, 1), 0);
  EXPECT_EQ(a->like(loose, 1), 0);
  EXPECT_EQ(a->equal(loose), 0);
  companion::InstalledBarMark companion;
  EXPECT_EQ(a->like(*b, 1), 1);
  EXPECT_EQ(companion.count("likeBarMark"), 1);
  // A laid mesh that is no stirrup is never alike, nor equal.
  EXPECT_EQ(a->like(loose, 1), 0);
  EXPECT_EQ(a->equal(loose), 0);
  EXPECT_EQ(companion.count("likeMeshPlaced"), 0);
  // The numbering asks the same through the mark's hooks.
  EXPECT_EQ(TRV_CPMBarMarkHooks::like(*a, *b), 1);
  EXPECT_EQ(TRV_CPMBarMarkHooks::equal(*a, *b), 0);
}

// A stirrup-mesh mark lies across its laid meshes: the sheet's extent along the bars is the
// mark's bar length, the other extent at most the mark's stirrup-mesh length (both within
// the cross tolerance, 0.01); a lengthwise mark the other way round.
TEST_F(BarMarkCompare, AStirrupMarkAgainstALaidStirrupMesh) {
  TRV_CAcMeshField::rxInit();
  auto* field = new TRV_CAcMeshField();
  field->getMeshNc().setType("Q257-BT");
  field->setExtractAdds(new TRV_CExtractAdds());
  testsupport::appendEntityId(m_db->modelSpaceId(), field);
  TRV_CMeshRow row(field);
  TRV_CMeshPlaced& sheet = *row[0];
  ASSERT_EQ(sheet.isAStirrup(), 1);
  TRV_CBarMark* across = mark(with([](MarkSpec& s) {
    s.smType = "Q257";
    s.smLength = 2.0;
  }));
  const double bar = across->getLengthInM(nullptr, true);
  // Without the companion every laid stirrup mesh is equal.
  const double farAway = 9.0;
  sheet.initGeoPL(nullptr, &farAway, &farAway);
  EXPECT_EQ(across->equal(sheet), 1);

  companion::InstalledBarMark companion;
  struct Case {
    const char* what;
    double length, width;  // of the sheet
    const char* subLabel;
    int equal;
  };
  const Case cases[] = {
      {"as long as the mark's mesh, as wide as the bar", 2.0, bar, "", 1},
      {"shorter than the mark's mesh", 1.2, bar + 0.005, "", 1},
      {"longer than the mark's mesh", 2.05, bar, "", 0},
      {"wider than the bar", 2.0, bar + 0.05, "", 0},
      {"other sub-label", 2.0, bar, "W", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.initGeoPL(nullptr, &c.length, &c.width);
    sheet.setLabelSubLabel({"S1", c.subLabel});
    EXPECT_EQ(across->equal(sheet), c.equal);
    EXPECT_EQ(TRV_CPMBarMarkHooks::equal(*across, sheet), c.equal);
  }
  sheet.setLabelSubLabel({"S1", ""});
  TRV_CBarMark* lengthwise = mark(with([](MarkSpec& s) {
    s.smType = "Q257";
    s.smLength = 2.0;
  }));
  lengthwise->setSMLongDBX(Adesk::kTrue);
  const double width = 1.5;
  sheet.initGeoPL(nullptr, &bar, &width);
  EXPECT_EQ(lengthwise->equal(sheet), 1);
  EXPECT_EQ(across->equal(sheet), 0);
  // Another mesh type is another bar; likeness is asked of the companion for stirrups only.
  TRV_CBarMark* other = mark(with([](MarkSpec& s) { s.smType = "Q188"; }));
  EXPECT_EQ(other->equal(sheet), 0);
  EXPECT_EQ(across->like(sheet, 1), 1);
  EXPECT_EQ(companion.count("likeMeshPlaced"), 1);
}

// A mark made like another is equal to it; its view keeps its place in the drawing.
TEST_F(BarMarkCompare, MakeLikeMakesAnAlikeMarkEqual) {
  const AcDbObjectId srcId = markId(MarkSpec{}, "1");
  const AcDbObjectId id = markId(with([](MarkSpec& s) {
                                   s.vertices = {{5, 1.7}, {5, 1}, {7.3, 1}};
                                   s.diameter = 20.0;
                                   s.material = "S235";
                                   s.subLabel = "W";
                                 }),
                                 "2");
  TRV_DAVTransactionManager scope(m_db);
  auto* src = trvGetObject<TRV_CBarMark>(scope, srcId, AcDb::kForRead);
  auto* alike = trvGetObject<TRV_CBarMark>(scope, id, AcDb::kForWrite);
  ASSERT_EQ(*alike == *src, 0);
  alike->makeLike(*src);
  EXPECT_EQ(*alike == *src, 1);
  EXPECT_EQ(alike->getLabelSubLabel(), src->getLabelSubLabel());
  EXPECT_EQ(alike->getMaterial(), CString("B500B"));
  const TRV_CRcBMView* view = alike->getViewNr(0);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->numVerts(), 3u);
  AcGePoint3d first, corner, last;
  view->getPointAt(0, first);
  view->getPointAt(1, corner);
  view->getPointAt(2, last);
  EXPECT_TRUE(first.isEqualTo(AcGePoint3d(5, 1.7, 0)));
  EXPECT_NEAR(first.distanceTo(corner), 0.8, 1e-12);
  EXPECT_NEAR(corner.distanceTo(last), 2.4, 1e-12);
  EXPECT_EQ(boxes(), 0u);
}

// A free 3D bar is handed on as it is and the view's insert point moves to its start.
TEST_F(BarMarkCompare, MakeLikeHandsOnAFree3DBar) {
  const AcDbObjectId srcId = markId(with([](MarkSpec& s) {
                                      s.form = 40;
                                      s.bar3D = {{1, 2, 3}, {2, 2, 3}, {2, 2, 5}};
                                    }),
                                    "1");
  const AcDbObjectId id = markId(MarkSpec{}, "2");
  TRV_DAVTransactionManager scope(m_db);
  auto* src = trvGetObject<TRV_CBarMark>(scope, srcId, AcDb::kForRead);
  auto* alike = trvGetObject<TRV_CBarMark>(scope, id, AcDb::kForWrite);
  // The bar arrives aligned as its source view aligns it with the world, then placed by the
  // inverse of the target view's alignment (none: the view had no 3D bar).
  AcGeMatrix3d align[3];
  const_cast<TRV_CRcBMView*>(src->getViewNr(0))->rotate3DBarToZero(0, align);
  AcGePolyline3d expected = src->getViewNr(0)->get3DBarData();
  expected.transformBy(align[0]);
  alike->makeLike(*src);
  const TRV_CRcBMView* view = alike->getViewNr(0);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->get3DBarData().numFitPoints(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(view->get3DBarData().fitPointAt(i).isEqualTo(expected.fitPointAt(i))) << i;
  EXPECT_TRUE(view->getPtInsert().isEqualTo(expected.fitPointAt(0)));
  EXPECT_EQ(*alike == *src, 1);
}

// With the comparison in place the numbering merges an equal stirrup mark into the one
// registered first: its original view goes, the mark is erased. The companion (which lets
// the mark go) finds nothing alike, so equality alone decides.
TEST_F(BarMarkCompare, AnEqualStirrupMarkIsMergedIntoTheRegisteredOne) {
  companion::InstalledBarMark companion;
  companion.likeAnswer = 0;
  auto stirrup = [](double length) {
    return with([=](MarkSpec& s) {
      s.smType = "Q257";
      s.smLength = length;
    });
  };
  const AcDbObjectId firstId = markId(stirrup(2.0), "S1");
  const AcDbObjectId secondId = markId(stirrup(2.0), "S2");
  const AcDbObjectId longerId = markId(stirrup(2.5), "S3");
  TRV_DAVTransactionManager scope(m_db);
  auto* first = trvGetObject<TRV_CBarMark>(scope, firstId, AcDb::kForWrite);
  auto* second = trvGetObject<TRV_CBarMark>(scope, secondId, AcDb::kForWrite);
  auto* longer = trvGetObject<TRV_CBarMark>(scope, longerId, AcDb::kForWrite);
  ASSERT_EQ(first->correctPM(1), 1);
  EXPECT_EQ(second->correctPM(1), 0);
  EXPECT_TRUE(second->isErased());
  EXPECT_EQ(second->getNrOfViews(), 0);
  EXPECT_EQ(first->getNrOfViews(), 1);
  EXPECT_EQ(trv_getPM()->countOf({"S2", ""}), -1);
  // Another length is another bar: it keeps its own label.
  EXPECT_EQ(longer->correctPM(1), 1);
  EXPECT_FALSE(longer->isErased());
  EXPECT_EQ(trv_getPM()->countOf({"S3", ""}), 1);
}

// Drawn by one who holds it open for read (as the shell's renderer does), an equal stirrup
// mark cannot give up its views: the merge waits, without a box, and the mark stays
// unregistered until a regeneration that can write merges it.
TEST_F(BarMarkCompare, AnEqualStirrupMarkDrawnOpenForReadWaitsForTheMerge) {
  companion::InstalledBarMark companion;
  companion.likeAnswer = 0;
  const MarkSpec stirrup = with([](MarkSpec& s) {
    s.smType = "Q257";
    s.smLength = 2.0;
  });
  const AcDbObjectId firstId = markId(stirrup, "S1");
  const AcDbObjectId secondId = markId(stirrup, "S1");
  HostRecordingViewportDraw draw;
  for (const AcDbObjectId& id : {firstId, secondId}) {
    TRV_CBarMark* drawn = nullptr;
    ASSERT_EQ(acdbOpenObject(drawn, id, AcDb::kForRead), Acad::eOk);
    drawn->viewportDraw(&draw);
    drawn->close();
  }
  TRV_CBarMark* first = nullptr;
  TRV_CBarMark* second = nullptr;
  ASSERT_EQ(acdbOpenObject(first, firstId, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(second, secondId, AcDb::kForRead, true), Acad::eOk);
  EXPECT_EQ(boxes(), 0u);
  EXPECT_FALSE(second->isErased());
  EXPECT_EQ(second->getNrOfViews(), 1);
  EXPECT_EQ(trv_getPM()->countOf({"S1", ""}), 1);
  EXPECT_EQ(trv_getPM()->contains(second), 0);
  first->close();
  second->close();

  // Drawn where it opens for write, the mark is merged.
  {
    TRV_DAVTransactionManager scope(m_db);
    auto* drawn = trvGetObject<TRV_CBarMark>(scope, secondId, AcDb::kForWrite);
    ASSERT_NE(drawn, nullptr);
    drawn->viewportDraw(&draw);
    EXPECT_TRUE(drawn->isErased());
  }
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
