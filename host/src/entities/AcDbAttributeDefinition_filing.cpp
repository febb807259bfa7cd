// Records of the attribute definition.
//   DWG: the text's record, then String tag, String prompt.
//   DXF: ATTDEF (HostDxfCommon.h): the first AcDbText part of a text, then its own part,
//        which carries the vertical mode (74).
#include "AcDbAttributeDefinition.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcUt.h"
#include "HostDxfCommon.h"

using namespace host::filing;

namespace {
// The filer hands back an allocated buffer, which is copied and then released here, so callers
// have nothing to free. If no string was delivered, the result is empty, and the caller has to
// look at the filer's status to tell that from a filed empty string.
std::string takeString(AcDbDwgFiler* filer) {
  char* text = nullptr;
  filer->readString(&text);
  std::string result = text != nullptr ? text : "";
  acad_free(text);
  return result;
}
}  // namespace

// Tag comes before prompt, and dwgInFields has to read them in the same order.
Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbText::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeString(m_tag.c_str());
  filer->writeString(m_prompt.c_str());
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus es = AcDbText::dwgInFields(filer); es != Acad::eOk) return es;
  std::string tag = takeString(filer);
  std::string prompt = takeString(filer);
  // One check covers both strings, so the members change only when both were read.
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  m_tag = std::move(tag);
  m_prompt = std::move(prompt);
  return Acad::eOk;
}

// Starts from AcDbEntity and not from AcDbText, because only the first part of a text belongs in
// this record; dxfOutTextPart writes that part. The vertical mode, held by the text, goes out in
// this class's own part instead.
Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* filer) const {
  if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = dxfOutTextPart(filer); es != Acad::eOk) return es;
  filer->writeString(AcDb::kDxfSubclass, "AcDbAttributeDefinition");
  filer->writeString(static_cast<AcDb::DxfCode>(3), m_prompt.c_str());
  filer->writeString(static_cast<AcDb::DxfCode>(2), m_tag.c_str());
  filer->writeInt16(static_cast<AcDb::DxfCode>(70), 0);
  filer->writeInt16(static_cast<AcDb::DxfCode>(73), 0);
  filer->writeInt16(static_cast<AcDb::DxfCode>(74), static_cast<Adesk::Int16>(verticalMode()));
  return filer->filerStatus();
}

// Follows the order of dxfOutFields: common part, text part, own part. Tag and prompt are assigned
// only at the end, but the text part has been read before an error in the last part can show.
Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = dxfInTextPart(filer); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = expectSubclass(filer, "AcDbAttributeDefinition"); es != Acad::eOk) return es;
  std::string prompt, tag;
  Adesk::Int32 vertical = 0;
  resbuf item;
  Acad::ErrorStatus es = Acad::eOk;
  while (nextItem(filer, item, es)) {
    bool ok = true;
    switch (item.restype) {
      case 3: ok = takeText(item, prompt); break;
      case 2: ok = takeText(item, tag); break;
      // The range is tested here because the number is later cast to the enum. Without group 74
      // the value stays 0.
      case 74: ok = takeInt(item, vertical) && vertical >= AcDb::kTextBase && vertical <= AcDb::kTextTop; break;
      default: break;  // 70 flags, 73 field length, 280 version
    }
    if (!ok) return badDxfRecord(filer, item.restype);
  }
  if (es != Acad::eOk) return es;
  m_prompt = prompt;
  m_tag = tag;
  hostSetVerticalMode(static_cast<AcDb::TextVertMode>(vertical));
  return Acad::eOk;
}
