#pragma once
#include "AcGeContext.h"
#include "AcGePoint2d.h"
#include "HostApi.h"

class AcGeMatrix2d;

// Base of the geometric entities in the plane. copy() hands out a new entity that the
// caller deletes.
class HOST_API AcGeEntity2d {
 public:
  virtual ~AcGeEntity2d();

  virtual AcGeEntity2d* copy() const = 0;
  // Same kind of entity describing the same point set within tol.
  virtual bool isEqualTo(const AcGeEntity2d& other, const AcGeTol& tol = AcGeContext::gTol) const = 0;
  bool operator==(const AcGeEntity2d& other) const { return isEqualTo(other); }
  virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& m) = 0;
  // The point lies on the entity within tol.equalPoint().
  virtual bool isOn(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;

 protected:
  AcGeEntity2d() = default;
  AcGeEntity2d(const AcGeEntity2d&) = default;
  AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
