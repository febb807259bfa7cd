#pragma once
#include <string>

#include "AcDbText.h"

// The definition of a block attribute: a text with a tag and a prompt.
class HOST_API AcDbAttributeDefinition : public AcDbText {
 public:
  HOST_RX_DECLARE_MEMBERS(AcDbAttributeDefinition);
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag, const char* prompt,
                          AcDbObjectId style = AcDbObjectId::kNull);
  ~AcDbAttributeDefinition() override;


  // Records (layouts in HostDxfCommon.h).
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Copies the caller frees with acad_free.
  char* tag() const;
  char* prompt() const;
  const char* tagConst() const { return m_tag.c_str(); }
  const char* promptConst() const { return m_prompt.c_str(); }
  // A null text is refused.
  Acad::ErrorStatus setTag(const char* tag);
  Acad::ErrorStatus setPrompt(const char* prompt);

  void list() const override;

 private:
  std::string m_tag;
  std::string m_prompt;
};
