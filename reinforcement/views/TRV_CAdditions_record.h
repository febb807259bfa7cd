#pragma once
// The record part every view addition files, around the kind's own items. Included by the
// record files of the kinds (couplers, threads, nuts; bending labels).
//
//  #  item                    DWG                 DXF        read when
//  1  AcDbPolyline part       host                host       always
//  2  version (807)           Int32               90         always; above 807 a proxy
//  3  view                    soft pointer        330        always
//  4  vertex                  Int16               70         always
//  5  insertion point         Point3d             10         always
//  6  angle                   Double              50         always
//  7  text, material          String, String      1, 1       always
//  8  leader shown            Boolean             90 Bool    version > 102
//  9  size factors x, y       binary chunk (16)   310        always
// 10  end marker 48664173     Int32               90         always, not compared
//  -  the kind's own items
// 11  reserved byte           binary chunk (1)    310        always
// 12  end marker 48664173     Int32               90         always, not compared
#include <cmath>

#include "TRV_CAdditions.h"
#include "trv_recordfields.h"

template <class Io, class Addition>
void TRV_CAdditions::commonFields(Io& io, Addition& addition) {
  io.version(kCurrentVersion, "VuzudirE.VAD");
  io.softId(330, addition.m_ViewObjId);
  io.int16(70, addition.m_Vertex);
  io.point(10, addition.m_InsertPt);
  io.real(50, addition.m_Angle);
  io.text(1, addition.m_Text);
  io.text(1, addition.m_Material);
  if (io.version() > 102) io.boolean(90, addition.m_ShowLine);
  io.block(addition.m_ScaleXYBlock);
  // The size factors are reals, if filed as a block: one that is not finite is damage.
  if constexpr (Io::kReading)
    if (io.ok() && !(std::isfinite(addition.m_ScaleXY[0]) && std::isfinite(addition.m_ScaleXY[1]))) io.fail();
  io.marker();
}

template <class Io, class Addition>
void TRV_CAdditions::tailFields(Io& io, Addition& addition) {
  io.block(addition.m_ReservedBlock);
  io.marker();
}
