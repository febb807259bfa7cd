#pragma once
// A draw context that bounds the work drawn through it. What is recorded it counts itself; a
// block insert tells it besides of each place it draws its block at, since placing a block that
// draws nothing records nothing and is work all the same. It may draw what a block holds
// itself (once for all the places of the block where that drawing cannot follow the place), and
// it is told of an insert's clip.
#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "HostApi.h"

class AcDbEntity;
struct HostDrawTraits;

class HOST_API HostDrawBound {
 public:
  virtual ~HostDrawBound() = default;
  // One more place a block is drawn at: false once the bound is passed (nothing more is drawn).
  virtual bool blockPlaced() = 0;
  // Draws an entity of a block where the model transform in force places it, its traits
  // resolved against the insert's (the traits in force where the insert draws its block), or
  // leaves out one the context does not show there; false where the caller is to draw it.
  virtual bool drawInBlock(AcDbEntity& entity, const HostDrawTraits& insert) = 0;
  // What is drawn from here to clipEnd is clipped to the closed outline (in the model
  // coordinates in force) of the filter: what lies inside it is shown, or with outside what lies
  // outside. False where the context cannot apply it: it names the clip itself (clipNotApplied),
  // no clipEnd follows and the insert is drawn whole.
  virtual bool clipBegin(AcDbObjectId filterId, const std::vector<AcGePoint3d>& outline, bool outside) = 0;
  virtual void clipEnd() = 0;
  // An insert's clip that cannot be applied (the insert is drawn whole): its filter, and why.
  virtual void clipNotApplied(AcDbObjectId filterId, const std::string& why) = 0;
};
