// The common part of every entity's records: layer, linetype, colour, linetype scale,
// lineweight and visibility (layouts in HostDxfCommon.h).
#include <cmath>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbEntity.h"
#include "AcDbSymbolTable.h"
#include "HostDxfCommon.h"
#include "HostReadNotices.h"
#include "HostText.h"

namespace {

using namespace host::filing;

// Only the two ends are tested: a weight between them that is no standard width, such as 12,
// passes.
bool validLineWeight(int weight) { return weight >= AcDb::kLnWtByLwDefault && weight <= 211; }
// The finite test is needed for infinity, which would pass the comparison alone.
bool validLinetypeScale(double scale) { return std::isfinite(scale) && scale > 0.0; }

// The layer of the name; a layer the drawing lacks is made, as drawing readers do for
// layers that entities name but the table does not define.
AcDbObjectId layerNamed(AcDbDatabase* db, const std::string& name) {
  // A null result tells dxfInFields to keep the layer the entity already has.
  if (db == nullptr || name.empty()) return AcDbObjectId::kNull;
  // The lookup comes first, so the table is opened for write only when a layer really has to be
  // made.
  if (AcDbObjectId id = findRecord(db->layerTableId(), name); !id.isNull()) return id;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  auto* layer = new AcDbLayerTableRecord();
  AcDbObjectId id;
  // After a successful add the table owns the record, which is then only closed. If naming or
  // adding fails nobody owns it, so it is deleted and the id is reset for the caller to see null.
  if (layer->setName(name.c_str()) == Acad::eOk && table->add(id, layer) == Acad::eOk) {
    HostReadNotices::tell(*layer, "layer " + host::quotedText(name) +
                                      ", which entities name and the LAYER table does not hold, is made");
    layer->close();
  } else {
    delete layer;
    id.setNull();
  }
  table->close();
  return id;
}

bool inPaperSpace(const AcDbEntity* entity) {
  const AcDbDatabase* db = entity->database();
  // The model space block is a layout too, so it is ruled out by its id before isLayout is asked
  // below. An entity owned by an ordinary block is not in paper space either.
  if (db == nullptr || entity->ownerId() == db->modelSpaceId()) return false;
  const auto* block = dynamic_cast<const AcDbBlockTableRecord*>(entity->ownerId().hostObject());
  return block != nullptr && block->isLayout();
}

}  // namespace

// The values carry no codes in this form, so their order and widths must stay exactly those that
// dwgInFields reads.
Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeHardPointerId(m_layerId);
  filer->writeHardPointerId(m_linetypeId);
  writeColor(filer, m_color);
  filer->writeDouble(m_linetypeScale);
  filer->writeInt16(static_cast<Adesk::Int16>(m_lineWeight));
  filer->writeInt16(static_cast<Adesk::Int16>(m_visibility));
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  // The values are read into locals and stored together at the end, so a failed or refused record
  // leaves the entity's own properties unchanged.
  AcDbHardPointerId layer, linetype;
  AcCmColor color;
  double linetypeScale = 0.0;
  Adesk::Int16 lineWeight = 0, visibility = 0;
  filer->readHardPointerId(&layer);
  filer->readHardPointerId(&linetype);
  const bool colorRead = readColor(filer, color);
  filer->readDouble(&linetypeScale);
  filer->readInt16(&lineWeight);
  filer->readInt16(&visibility);
  // This comes before the value checks because a filer that stopped early can leave the scale at
  // 0.0, which would then be reported as a bad record instead of the filer's own error.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  if (!colorRead || !validLinetypeScale(linetypeScale) || !validLineWeight(lineWeight) ||
      (visibility != AcDb::kVisible && visibility != AcDb::kInvisible))
    return badDwgRecord(filer);
  m_layerId = layer;
  m_linetypeId = linetype;
  m_color = color;
  m_linetypeScale = linetypeScale;
  m_lineWeight = static_cast<Adesk::Int16>(lineWeight);
  m_visibility = static_cast<Adesk::Int16>(visibility);
  return Acad::eOk;
}

// Groups that hold a default are left out, and the defaults in dxfInFields must therefore match
// the conditions here: by-layer colour, linetype and lineweight, scale 1.0, visible.
Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbEntity");
  if (inPaperSpace(this)) filer->writeInt16(static_cast<AcDb::DxfCode>(67), 1);
  const std::string layerName = recordName(m_layerId);
  // The layer is written in every case; an entity whose layer has no name to give goes out on
  // layer 0, which is also where the reader puts an entity without group 8.
  filer->writeString(static_cast<AcDb::DxfCode>(8), layerName.empty() ? "0" : layerName.c_str());
  const AcDbDatabase* db = namesDatabase(this);
  // A null linetype counts as by-layer, so group 6 is omitted for both.
  const bool byLayer = m_linetypeId.isNull() || (db != nullptr && m_linetypeId == db->byLayerLinetype());
  if (const std::string linetype = recordName(m_linetypeId); !byLayer && !linetype.empty())
    filer->writeString(static_cast<AcDb::DxfCode>(6), linetype.c_str());
  if (!m_color.isByLayer()) filer->writeInt16(static_cast<AcDb::DxfCode>(62), static_cast<Adesk::Int16>(m_color.colorIndex()));
  // An RGB colour is written twice, as an index in 62 and as its full value in 420; on reading,
  // 420 wins.
  if (m_color.isByColor()) filer->writeInt32(static_cast<AcDb::DxfCode>(420), static_cast<Adesk::Int32>(m_color.rgb()));
  if (m_lineWeight != AcDb::kLnWtByLayer)
    filer->writeInt16(static_cast<AcDb::DxfCode>(370), static_cast<Adesk::Int16>(m_lineWeight));
  if (m_linetypeScale != 1.0) filer->writeDouble(static_cast<AcDb::DxfCode>(48), m_linetypeScale);
  if (m_visibility == AcDb::kInvisible) filer->writeInt16(static_cast<AcDb::DxfCode>(60), 1);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbObject::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbEntity"); es != Acad::eOk) return es;
  // Absent groups mean their defaults.
  std::string layerName, linetypeName;
  // The -1 marks that no group 420 has come; it cannot be mistaken for a 24-bit colour.
  Adesk::Int32 color = AcCmColor::kByLayer, trueColor = -1, lineWeight = AcDb::kLnWtByLayer, visibility = AcDb::kVisible;
  double linetypeScale = 1.0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  // A custom entity's part was written by the host's writer, as a 24-bit colour: any other
  // value is damage there, where a plain entity keeps the group as it came.
  const bool custom = isCustomObject(this);
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 8: ok = takeText(item, layerName); break;
      case 6: ok = takeText(item, linetypeName); break;
      case 62: ok = takeInt(item, color) && color >= 0 && color <= 257; break;
      case 420: ok = takeInt(item, trueColor) && (!custom || (trueColor >= 0 && trueColor <= 0xFFFFFF)); break;
      case 370: ok = takeInt(item, lineWeight) && validLineWeight(lineWeight); break;
      case 48: ok = takeReal(item, linetypeScale) && validLinetypeScale(linetypeScale); break;
      case 60: ok = takeInt(item, visibility) && (visibility == 0 || visibility == 1); break;
      default: break;  // 67 (the owner says it), 410, 347, 430, 440, 390, 284, 92/310
    }
    // The first bad group ends the read before any of the members below is set.
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;

  AcDbDatabase* db = namesDatabase(this);
  const AcDbObjectId layer = layerNamed(db, layerName.empty() ? std::string("0") : layerName);
  // Without a database, or when the layer cannot be made, the entity keeps the layer it has.
  if (!layer.isNull()) m_layerId = layer;
  // By-layer is the starting point, and a linetype name the drawing lacks stays at it. Unlike a
  // missing layer, a missing linetype is not made.
  AcDbObjectId linetype = db != nullptr ? db->byLayerLinetype() : AcDbObjectId::kNull;
  if (db != nullptr && !linetypeName.empty())
    if (AcDbObjectId named = findRecord(db->linetypeTableId(), linetypeName); !named.isNull()) linetype = named;
  m_linetypeId = linetype;
  // The index is set first and the RGB value after it, because the later call decides which kind
  // of colour the entity has.
  m_color.setColorIndex(static_cast<Adesk::UInt16>(color));
  // The mask matters for plain entities, whose 420 group may have higher bits set: 0x01FF8000 is
  // stored as 0xFF8000. A negative value is treated as if the group were absent.
  if (trueColor >= 0) m_color.setRGB(static_cast<Adesk::UInt32>(trueColor) & 0xFFFFFF);
  m_lineWeight = static_cast<Adesk::Int16>(lineWeight);
  m_linetypeScale = linetypeScale;
  m_visibility = static_cast<Adesk::Int16>(visibility);
  return Acad::eOk;
}
