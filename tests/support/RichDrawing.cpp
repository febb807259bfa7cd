/*
 * Builds one in-memory drawing for file-format tests and defines the custom object stored in it.
 * The building goes in order of dependence: symbol table records first, since their ids feed the
 * later steps, then a block, the model space entities, a second layout and a viewport. After that
 * the line added early on is reopened to tie it to the custom object in both directions. Layer
 * locking and the drawing's current settings come last. Failed checks are recorded by EXPECT_EQ
 * and do not stop the building.
 */
#include "RichDrawing.h"

#include <gtest/gtest.h>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbDictionary.h"
#include "AcDbDxfFiler.h"
#include "AcDbHatch.h"
#include "AcDbLayout.h"
#include "AcDbLine.h"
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
#include "AcUt.h"
#include "DrawingEntities.h"
#include "SymbolTableRecords.h"

// The base part must go first, then the subclass marker, then the four fields. Their order is a
// contract with dxfInFields, which takes them by position, so a field added or moved here must
// change there too.
Acad::ErrorStatus DxfFileTestObject::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "DxfFileTestObject");
  filer->writeInt32(static_cast<AcDb::DxfCode>(90), count);
  filer->writeString(static_cast<AcDb::DxfCode>(1), label.c_str());
  filer->writeDouble(static_cast<AcDb::DxfCode>(40), length);
  filer->writeObjectId(static_cast<AcDb::DxfCode>(340), target);
  return filer->filerStatus();
}
// Each item is checked by the kind of its value, not by its group number: integer, text, real,
// entity name. The first item that is absent or of another kind ends the reading with
// eBadDxfSequence, and the fields read before it keep their new values.
Acad::ErrorStatus DxfFileTestObject::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("DxfFileTestObject")) return Acad::eBadDxfSequence;
  resbuf rb;
  if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kInt32)) return Acad::eBadDxfSequence;
  count = rb.resval.rlong;
  if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kText)) return Acad::eBadDxfSequence;
  label = rb.resval.rstring;
  if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kReal)) return Acad::eBadDxfSequence;
  length = rb.resval.rreal;
  if (filer->readItem(&rb) != Acad::eOk || !hostItemKindIs(rb, HostResbufKind::kEntityName)) return Acad::eBadDxfSequence;
  // The reference arrives as an entity name and has to be turned into an object id; the status of
  // that conversion is the result of the whole read.
  return acdbGetObjectId(target, rb.resval.rlname);
}

HOST_RX_DEFINE_MEMBERS(DxfFileTestObject)
HOST_RX_DEFINE_RXINIT(DxfFileTestObject, AcDbObject, 25, 76, 0x81, "TEST_DXF_OBJECT", "TEST_DXF_APP")

namespace testsupport {

// The class is registered before an object of it is made further down. The caller owns the
// returned database, and with it the records and entities added here.
std::unique_ptr<AcDbDatabase> richDrawing() {
  DxfFileTestObject::rxInit();
  auto db = std::make_unique<AcDbDatabase>();

  // A positive length is a dash and a negative one a gap, so the pattern length is 0.5 + 0.25 =
  // 0.75. The number of dashes is set before the lengths that are indexed by it.
  auto* dashed = new AcDbLinetypeTableRecord();
  dashed->setComments("Dashed __ __");
  dashed->setPatternLength(0.75);
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 0.5);
  dashed->setDashLengthAt(1, -0.25);
  const AcDbObjectId dashedId = addSymbolTableRecord(db->linetypeTableId(), dashed, "Dashed");
  auto* walls = new AcDbLayerTableRecord();
  walls->setColor(AcCmColor(3));
  walls->setIsOff(true);
  walls->setLinetypeObjectId(dashedId);
  walls->setLineWeight(AcDb::kLnWt035);
  const AcDbObjectId wallsId = addSymbolTableRecord(db->layerTableId(), walls, "Walls");
  auto* frozen = new AcDbLayerTableRecord();
  frozen->setIsFrozen(true);
  addSymbolTableRecord(db->layerTableId(), frozen, "L\xE4ngen");
  auto* mono = new AcDbTextStyleTableRecord();
  mono->setTextSize(2.5);
  mono->setXScale(0.75);
  mono->setFileName("romans.shx");
  const AcDbObjectId monoId = addSymbolTableRecord(db->textStyleTableId(), mono, "Mono");
  auto* engineering = new AcDbDimStyleTableRecord();
  engineering->setDimscale(50.0);
  engineering->setDimtxt(2.5);
  engineering->setDimclrd(AcCmColor(1));
  engineering->setDimlwd(AcDb::kLnWt018);
  engineering->setDimdec(2);
  engineering->setDimdsep(',');
  engineering->setDimtxsty(monoId);
  addSymbolTableRecord(db->dimStyleTableId(), engineering, "Eng");
  // Extended data may only name a registered application, so this record has to exist before
  // setXData is called on the line.
  addSymbolTableRecord(db->regAppTableId(), new AcDbRegAppTableRecord(), "TEST_DXF_APP");

  auto* door = new AcDbBlockTableRecord();
  door->setOrigin(AcGePoint3d(1, 2, 0));
  const AcDbObjectId doorId = addSymbolTableRecord(db->blockTableId(), door, "Door");
  testsupport::appendEntityId(doorId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0)));
  testsupport::appendEntityId(doorId, new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), "D1", "TAG", "Door number?", monoId));

  const AcDbObjectId model = db->modelSpaceId();
  auto* line = new AcDbLine(AcGePoint3d(0.1, 0.2, 0.3), AcGePoint3d(10, 20, 0));
  line->setLayer(wallsId);
  line->setColorIndex(1);
  const AcDbObjectId lineId = testsupport::appendEntityId(model, line);
  testsupport::appendEntityId(model, new AcDbArc(AcGePoint3d(5, 5, 0), 2.0, 0.0, 1.5));
  testsupport::appendEntityId(model, new AcDbCircle(AcGePoint3d(-3, 4, 0), AcGeVector3d(0, 0, 1), 1.0 / 3.0));
  // The bulge of 0.5 turns the first side into an arc: over the chord of 4 it rises 0.5 * 4 / 2 =
  // 1, down to (2, -1). The widths 0.1 to 0.2 belong to the side that starts at the third vertex,
  // which exists only because the polyline is closed.
  auto* lightweight = new AcDbPolyline();
  lightweight->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  lightweight->addVertexAt(1, AcGePoint2d(4, 0));
  lightweight->addVertexAt(2, AcGePoint2d(4, 3), 0.0, 0.1, 0.2);
  lightweight->setClosed(Adesk::kTrue);
  testsupport::appendEntityId(model, lightweight);
  AcGePoint3dArray vertices;
  vertices.append(AcGePoint3d(0, 0, 0));
  vertices.append(AcGePoint3d(2, 1, 0));
  vertices.append(AcGePoint3d(3, -1, 0));
  testsupport::appendEntityId(model, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, Adesk::kTrue));
  // The literal is split after \xF8 because the digits 1 and 2 would otherwise be read as part of
  // the hex escape. The caret matters too, as DXF text uses it to introduce control characters.
  testsupport::appendEntityId(model, new AcDbText(AcGePoint3d(1, 1, 0), "\xF8" "12 L\xE4nge ^x", monoId, 0.35, 0.0));
  auto* mtext = new AcDbMText();
  mtext->setLocation(AcGePoint3d(2, 8, 0));
  mtext->setContents("Erste Zeile\\PZweite Zeile");
  mtext->setTextHeight(0.25);
  mtext->setWidth(6.0);
  testsupport::appendEntityId(model, mtext);
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  AcGePoint2dArray loop;
  loop.append(AcGePoint2d(0, 0));
  loop.append(AcGePoint2d(1, 0));
  loop.append(AcGePoint2d(1, 1));
  AcGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  bulges.append(0.0);
  hatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, loop, bulges);
  testsupport::appendEntityId(model, hatch);
  AcGePoint3dArray fit;
  fit.append(AcGePoint3d(0, 0, 0));
  fit.append(AcGePoint3d(1, 2, 0));
  fit.append(AcGePoint3d(3, 1, 0));
  testsupport::appendEntityId(model, new AcDbSpline(fit));
  AcGePoint3dArray outline;
  outline.append(AcGePoint3d(10, 10, 0));
  outline.append(AcGePoint3d(12, 10, 0));
  outline.append(AcGePoint3d(12, 11, 0));
  testsupport::appendEntityId(model, new AcDbRegion(outline));
  // The block's origin (1, 2, 0) lands on the insertion point, so the door line's start (0, 0, 0)
  // appears at (6, 5, 0).
  testsupport::appendEntityId(model, new AcDbBlockReference(AcGePoint3d(7, 7, 0), doorId));
  auto* ray = new AcDbRay();
  ray->setBasePoint(AcGePoint3d(1, 1, 0));
  ray->setUnitDir(AcGeVector3d(0, 1, 0));
  testsupport::appendEntityId(model, ray);
  auto* xline = new AcDbXline();
  xline->setBasePoint(AcGePoint3d(0, 0, 0));
  xline->setUnitDir(AcGeVector3d(1, 0, 0));
  testsupport::appendEntityId(model, xline);
  testsupport::appendEntityId(model, new AcDbPoint(AcGePoint3d(4, 4, 4)));
  // A solid takes its last two corners crosswise, so this order gives the unit square; corners
  // listed around the edge would give a bow tie.
  testsupport::appendEntityId(model, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));

  // A second paper-space layout: its block's entities travel in the BLOCKS section.
  const AcDbObjectId sheetId = addSymbolTableRecord(db->blockTableId(), new AcDbBlockTableRecord(), "*Paper_Space0");
  // The paper size is in millimetres although the layout's unit is inches: 279.4 x 431.8 is 11 x
  // 17 inches. Turned by 90 degrees it is 17 x 11, which the limits match: 16.75 + 0.25 = 17 and
  // 10.5 + 0.5 = 11.
  auto* layout = new AcDbLayout();
  layout->setLayoutName("Sheet 2");
  layout->setTabOrder(2);
  layout->setBlockTableRecordId(sheetId);
  // A tabloid sheet in inches, turned, its limits about the printable area's corner.
  EXPECT_EQ(layout->hostSetPaper(AcDbLayout::kInches, 279.4, 431.8, AcDbLayout::k90degrees, AcGePoint2d(-0.25, -0.5),
                                 AcGePoint2d(16.75, 10.5)),
            Acad::eOk);
  layout->setPSLTSCALE(false);  // dashes seen through its viewports scale with the view
  AcDbDictionary* layouts = nullptr;
  EXPECT_EQ(acdbOpenObject(layouts, db->layoutDictionaryId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId layoutId;
  EXPECT_EQ(layouts->setAt("Sheet 2", layout, layoutId), Acad::eOk);
  layout->close();
  layouts->close();
  // Layout and block refer to each other. This half of the link has to wait until setAt has given
  // the layout its id.
  AcDbBlockTableRecord* sheet = nullptr;
  EXPECT_EQ(acdbOpenObject(sheet, sheetId, AcDb::kForWrite), Acad::eOk);
  sheet->setLayoutId(layoutId);
  sheet->close();
  testsupport::appendEntityId(sheetId, new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 0.5));

  // This one goes on the database's own paper space, not on Sheet 2. A view 20 high in a frame 6
  // high gives a scale of 6 / 20 = 0.3.
  auto* viewport = new AcDbViewport();
  viewport->setCenterPoint(AcGePoint3d(5, 4, 0));
  viewport->setWidth(8);
  viewport->setHeight(6);
  viewport->setViewHeight(20);
  testsupport::appendEntityId(db->paperSpaceId(), viewport);

  // Extended data, an extension dictionary and a persistent reactor on the line; the custom
  // object in the named-objects dictionary points at it.
  AcDbLine* opened = nullptr;
  EXPECT_EQ(acdbOpenObject(opened, lineId, AcDb::kForWrite), Acad::eOk);
  // The list is pairs of group and value closed by 0, with the application name leading. The
  // degree sign stands in a literal of its own because C is a hex digit. The entity keeps its own
  // copy, so the list is released here.
  resbuf* xdata = acutBuildList(1001, "TEST_DXF_APP", 1000, "\xB0" "C", 1040, 0.1, 1070, 7, 0);
  EXPECT_EQ(opened->setXData(xdata), Acad::eOk);
  acutRelRb(xdata);
  EXPECT_EQ(opened->createExtensionDictionary(), Acad::eOk);
  auto* custom = new DxfFileTestObject();
  // 70000 does not fit in 16 bits, so a writer or reader that narrows the count is noticed.
  // Likewise 0.1 + 0.2 is not the double 0.3 and needs 17 significant digits to survive as text.
  custom->count = 70000;
  custom->label = "B\xFC" "gel";
  custom->length = 0.1 + 0.2;
  custom->target = lineId;
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId customId;
  EXPECT_EQ(named->setAt("TEST_DXF", custom, customId), Acad::eOk);
  custom->close();
  named->close();
  // The reactor needs the id that setAt gave the custom object, so the line stays open for write
  // until here.
  opened->addPersistentReactor(customId);
  opened->close();

  // Locked last: entities on a locked layer do not open for write.
  AcDbLayerTableRecord* wallsOpen = nullptr;
  EXPECT_EQ(acdbOpenObject(wallsOpen, wallsId, AcDb::kForWrite), Acad::eOk);
  wallsOpen->setIsLocked(true);
  wallsOpen->close();

  db->setLuprec(2);
  db->setTextstyle(monoId);
  db->setClayer(wallsId);
  // The axes are the world's turned by 90 degrees about Z, so the point (1, 0, 0) of this system
  // is (1, 3, 3) in world coordinates.
  db->setUcs(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
  return db;
}

}  // namespace testsupport
