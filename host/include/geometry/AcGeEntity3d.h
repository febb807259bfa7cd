#pragma once
#include "AcGeContext.h"
#include "AcGePoint3d.h"
#include "HostApi.h"

class AcGeMatrix3d;

// Base of the geometric entities in space. Entities are values with a virtual interface:
// copy() hands out a new entity that the caller deletes.
class HOST_API AcGeEntity3d {
 public:
  virtual ~AcGeEntity3d();

  virtual AcGeEntity3d* copy() const = 0;
  // Same kind of entity describing the same point set within tol.
  virtual bool isEqualTo(const AcGeEntity3d& other, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  bool operator==(const AcGeEntity3d& other) const { return isEqualTo(other); }
  virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& m) = 0;
  // The point lies on the entity within tol.equalPoint().
  virtual bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;

 protected:
  AcGeEntity3d() = default;
  AcGeEntity3d(const AcGeEntity3d&) = default;
  AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
