#pragma once
// The clip of a block insert: the spatial filter its extension dictionary holds under
// ACAD_FILTER / SPATIAL. The host does not model the filter: it keeps the record as it came
// (a proxy of its items) and reads the boundary from it.
#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "HostApi.h"

class AcDbBlockReference;

struct HostInsertClip {
  enum class State { kNone, kApplied, kNotApplied };
  State state = State::kNone;
  AcDbObjectId filterId;
  // Applied: the closed outline, in the block's frame (a rectangle's four corners), and
  // whether the clip shows what lies outside it (an inverted clip) instead of what lies inside.
  std::vector<AcGePoint3d> outline;
  bool outside = false;
  // Not applied: why, as a notice says it.
  std::string why;
};

// None where the insert has no filter or its clipping is switched off.
HOST_API HostInsertClip hostInsertClip(const AcDbBlockReference& insert);
