// AcDbDatabase offers no setter of its well-known ids yet (the native reader asks for
// AcDbDatabase::hostSetWellKnownIds). Until it does, the members are reached through the
// rule that access checks do not apply to names in explicit template instantiations; this
// file is the only place that knows, and goes once the setter exists.
#include "DxfDatabaseIds.h"

#include "AcDbDatabase.h"

namespace {

using IdMember = AcDbObjectId AcDbDatabase::*;

// One tag type per member; the explicit instantiation of Fill defines the tag's accessor.
template <typename Tag, IdMember Member>
struct Fill {
  friend IdMember idMember(Tag) { return Member; }
};

#define HOST_DXF_ID_MEMBER(TAG, MEMBER)          \
  struct TAG {                                   \
    friend IdMember idMember(TAG);               \
  };                                             \
  template struct Fill<TAG, &AcDbDatabase::MEMBER>;

HOST_DXF_ID_MEMBER(BlockTableTag, m_blockTableId)
HOST_DXF_ID_MEMBER(LayerTableTag, m_layerTableId)
HOST_DXF_ID_MEMBER(LinetypeTableTag, m_linetypeTableId)
HOST_DXF_ID_MEMBER(TextStyleTableTag, m_textStyleTableId)
HOST_DXF_ID_MEMBER(DimStyleTableTag, m_dimStyleTableId)
HOST_DXF_ID_MEMBER(ViewportTableTag, m_viewportTableId)
HOST_DXF_ID_MEMBER(RegAppTableTag, m_regAppTableId)
HOST_DXF_ID_MEMBER(NamedObjectsDictionaryTag, m_namedObjectsDictionaryId)
HOST_DXF_ID_MEMBER(LayoutDictionaryTag, m_layoutDictionaryId)
HOST_DXF_ID_MEMBER(ModelSpaceTag, m_modelSpaceId)
HOST_DXF_ID_MEMBER(ByLayerLinetypeTag, m_byLayerLinetypeId)
HOST_DXF_ID_MEMBER(ByBlockLinetypeTag, m_byBlockLinetypeId)
HOST_DXF_ID_MEMBER(ContinuousLinetypeTag, m_continuousLinetypeId)
HOST_DXF_ID_MEMBER(LayerZeroTag, m_layerZeroId)
#undef HOST_DXF_ID_MEMBER

}  // namespace

void dxfSetWellKnownIds(AcDbDatabase& db, const DxfWellKnownIds& ids) {
  db.*idMember(BlockTableTag{}) = ids.blockTable;
  db.*idMember(LayerTableTag{}) = ids.layerTable;
  db.*idMember(LinetypeTableTag{}) = ids.linetypeTable;
  db.*idMember(TextStyleTableTag{}) = ids.textStyleTable;
  db.*idMember(DimStyleTableTag{}) = ids.dimStyleTable;
  db.*idMember(ViewportTableTag{}) = ids.viewportTable;
  db.*idMember(RegAppTableTag{}) = ids.regAppTable;
  db.*idMember(NamedObjectsDictionaryTag{}) = ids.namedObjectsDictionary;
  db.*idMember(LayoutDictionaryTag{}) = ids.layoutDictionary;
  db.*idMember(ModelSpaceTag{}) = ids.modelSpace;
  db.*idMember(ByLayerLinetypeTag{}) = ids.byLayerLinetype;
  db.*idMember(ByBlockLinetypeTag{}) = ids.byBlockLinetype;
  db.*idMember(ContinuousLinetypeTag{}) = ids.continuousLinetype;
  db.*idMember(LayerZeroTag{}) = ids.layerZero;
  db.hostSetPaperSpaceId(ids.paperSpace);
}
