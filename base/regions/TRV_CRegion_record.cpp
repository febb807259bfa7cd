// The region's DWG and DXF records, written after the base polyline's.
//
//  #   item                DWG       DXF                           read when
//  -   subclass marker     -         100 "TRV_CRegion"
//  1   version 2           UInt16    70 UInt16                     always
//  2   rectangle flag      Int16     71 Int16                      always
//  3   text                String    1 string                      DWG: version 2
//      (versions 0 and 1)  128 bytes, the text up to the first zero byte
//  4   text point          Point3d   10 point                      always
//  5   text height         Double    41 double                     always
//  6   text width          Double    42 double                     always
//
// No end marker, and an older version raises no warning. After a read the text offset is
// derived from the text point.
#include <cstring>

#include "AcUt.h"
#include "TRV_CRegion.h"
#include "trv_region_record.h"

namespace {

// Versions 0 and 1 kept the label in a fixed block of this many bytes.
constexpr Adesk::UInt32 kOldTextBytes = 128;

constexpr const char* kRegionSubclass = "TRV_CRegion";

template <class Io, class Flag, class Text, class Point, class Real>
void regionFields(Io& io, Flag& rectFlag, Text& text, Point& textPt, Real& textHeight,
                  Real& textWidth) {
  trv_region::versionItem(io, TRV_CRegion::kCurrentVersion, nullptr);
  io.item(trv_kind::Int16{}, trv_kind::Int16{}, 71, rectFlag);
  if (Io::kDxf || io.version() >= 2) {
    io.item(trv_kind::Text{}, trv_kind::Text{}, 1, text);
  } else if constexpr (Io::kReading && !Io::kDxf) {
    io.fixedText(text, kOldTextBytes);
  }
  if constexpr (Io::kReading)
    if (io.ok()) text = text.Left(TRV_CRegion::kMaxTextLength);
  io.item(trv_kind::Point{}, trv_kind::Point{}, 10, textPt);
  io.item(trv_kind::Real{}, trv_kind::Real{}, 41, textHeight);
  io.item(trv_kind::Real{}, trv_kind::Real{}, 42, textWidth);
}

}  // namespace

namespace trv_region {

void DwgIn::read(trv_kind::Text, CString& field) {
  char* text = nullptr;
  const Acad::ErrorStatus es = m_pFiler->readString(&text);
  if (es == Acad::eOk && text != nullptr) field = text;
  // Freed before the box, which throws on Abort.
  if (text != nullptr) acad_free(text);
  assertStatus(es, 967);
  take(es);
}

void DwgIn::fixedText(CString& text, Adesk::UInt32 size) {
  if (!ok()) return;
  char block[kOldTextBytes] = {};
  if (size > kOldTextBytes) size = kOldTextBytes;
  take(m_pFiler->readBytes(block, size));
  if (ok()) text = CString(block, static_cast<int>(strnlen(block, size - 1)));
}

}  // namespace trv_region

Acad::ErrorStatus TRV_CRegion::dwgOutFields(AcDbDwgFiler* filer) const {
  return trv_region::record<AcDbPolyline>(
      this, kTrvReadOpen, filer, kRegionSubclass,
      [&](auto& io) { regionFields(io, m_RectFlag, m_Text, m_TextPt, m_TextHeight, m_TextWidth); });
}

Acad::ErrorStatus TRV_CRegion::dwgInFields(AcDbDwgFiler* filer) {
  return trv_region::record<AcDbPolyline>(
      this, kTrvWriteOpen, filer, kRegionSubclass, [&](auto& io) {
        regionFields(io, m_RectFlag, m_Text, m_TextPt, m_TextHeight, m_TextWidth);
        if (io.ok()) setPtOffset();
      });
}

Acad::ErrorStatus TRV_CRegion::dxfOutFields(AcDbDxfFiler* filer) const {
  return trv_region::record<AcDbPolyline>(
      this, kTrvReadOpen, filer, kRegionSubclass,
      [&](auto& io) { regionFields(io, m_RectFlag, m_Text, m_TextPt, m_TextHeight, m_TextWidth); });
}

Acad::ErrorStatus TRV_CRegion::dxfInFields(AcDbDxfFiler* filer) {
  return trv_region::record<AcDbPolyline>(
      this, kTrvWriteOpen, filer, kRegionSubclass, [&](auto& io) {
        regionFields(io, m_RectFlag, m_Text, m_TextPt, m_TextHeight, m_TextWidth);
        if (io.ok()) setPtOffset();
      });
}
