/*
 * Extends a text entity with a tag and a prompt, both kept as strings of its own, while position,
 * text and style are passed on to AcDbText. The setters refuse null and assert write access before
 * changing anything.
 */
#include "AcDbAttributeDefinition.h"

#include "AcRxClass.h"
#include "EntitySupport.h"

HOST_RX_DEFINE_MEMBERS(AcDbAttributeDefinition)

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;

// Null is turned into an empty string, because a std::string must not be built from a null
// pointer.
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag,
                                                 const char* prompt, AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag != nullptr ? tag : ""), m_prompt(prompt != nullptr ? prompt : "") {}

AcDbAttributeDefinition::~AcDbAttributeDefinition() = default;

char* AcDbAttributeDefinition::tag() const { return host::entities::callerCopy(m_tag); }
char* AcDbAttributeDefinition::prompt() const { return host::entities::callerCopy(m_prompt); }

Acad::ErrorStatus AcDbAttributeDefinition::setTag(const char* tag) {
  // Only null is refused; an empty tag is accepted.
  if (tag == nullptr) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_tag = tag;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const char* prompt) {
  if (prompt == nullptr) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_prompt = prompt;
  return Acad::eOk;
}

void AcDbAttributeDefinition::list() const {
  AcDbText::list();
  host::entities::listText("Tag", m_tag.c_str());
  host::entities::listText("Prompt", m_prompt.c_str());
}
