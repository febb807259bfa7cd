/*
 * Keeps a point's name both as parts and as text, and files it. When a text is built, a set axis,
 * gradient or stress-point flag overrides number and name; setCompleteElemNameFromCString goes the
 * other way and sets the flags from the text. The external name is stored separately and does not
 * follow later changes of the parts.
 */
#include "STCSPointNumber.h"

#include <cstdlib>

#include "trv_road.h"
#include "trv_stcsrecord.h"

STCSPointNumber::STCSPointNumber(int number, const CString& name, int axis, int grad)
    : m_Number(number), m_Name(name), m_Axis(axis), m_Grad(grad) {
  // The flags are already set here, so an axis point gets the axis text as its external name,
  // while number 7 with name "003" gets "7/003".
  m_ExternalName = getCompleteElemNameAsCString();
}

STCSPointNumber::STCSPointNumber(const CString& completeName, int axis, int grad)
    : m_Axis(axis), m_Grad(grad) {
  setCompleteElemNameFromCString(completeName);
  setExternalElemName(completeName);
}

STCSPointNumber::~STCSPointNumber() = default;

// Axis wins over gradient, and both win over stress point. The returned pointer refers to the
// buffer's text, so it must not outlive the buffer.
const char* STCSPointNumber::specialName(CString& buffer) const {
  if (m_Axis) buffer = trvRoadStringQuiet(kStrAxis);
  else if (m_Grad) buffer = trvRoadStringQuiet(kStrGradient);
  else if (m_StressPoint) buffer = m_Name;
  else return nullptr;
  return buffer;
}

CString STCSPointNumber::getCompleteElemNameAsCString() const {
  CString text;
  if (specialName(text) == nullptr) text.Format("%.1d/%s", m_Number, static_cast<const char*>(m_Name));
  return text;
}

// Without the slash the text cannot be taken apart again: 12 and "B" give "12B", which
// setCompleteElemNameFromCString would take for a stress point.
CString STCSPointNumber::getCompleteElemNameAsCStringForQRM() const {
  CString text;
  if (specialName(text) == nullptr) text.Format("%.1d%s", m_Number, static_cast<const char*>(m_Name));
  return text;
}

CString STCSPointNumber::getExternalElemNameAsCStringForQRM() const {
  CString text;
  if (specialName(text) != nullptr) return text;
  if (m_ExternalName.Find('@') >= 0) return m_ExternalName;
  return getCompleteElemNameAsCStringForQRM();
}

void STCSPointNumber::setCompleteElemNameFromCString(const CString& text) {
  if (text == trvRoadStringQuiet(kStrAxis)) {
    m_Axis = 1;
  } else if (text == trvRoadStringQuiet(kStrGradient)) {
    m_Grad = 1;
  } else if (text.Find('/') < 0) {
    m_Name = text;
    m_StressPoint = 1;
  } else {
    // The polyline number is read from the first two characters only (names of 100 and more
    // do not come back); the name is all after the first slash.
    m_Number = std::atoi(static_cast<const char*>(text.Left(2)));
    // With "7/003" the two characters read above are "7/"; atoi stops at the slash and gives 7,
    // and the name becomes "003".
    m_Name = text.Mid(text.Find('/') + 1);
  }
}

void STCSPointNumber::dwgOut(AcDbDwgFiler* filer) const {
  kStcsFiled(filer->writeInt32(m_Number));
  kStcsFiled(filer->writeString(m_Name));
  kStcsFiled(filer->writeString(m_ExternalName));
  kStcsFiled(filer->writeBoolean(m_Axis));
  kStcsFiled(filer->writeBoolean(m_Grad));
  kStcsFiled(filer->writeBoolean(m_StressPoint));
  kStcsFiled(filer->writeInt32(kStcsMarker));
}

bool STCSPointNumber::dwgIn(TRV_DwgItemReader& in, int version) {
  // Records up to this version hold the number as a boolean item, so the reader has to ask for the
  // same kind.
  if (version <= kStcsLastBooleanNumber) in.readBoolean(m_Number);
  else in.readInt32(m_Number);
  in.readString(m_Name);
  in.readString(m_ExternalName);
  in.readBoolean(m_Axis);
  in.readBoolean(m_Grad);
  in.readBoolean(m_StressPoint);
  return trvStcsReadSubMarker(in, version) && in.ok();
}
