#pragma once
#include "HostApi.h"

// A parameter range. Either bound may be missing (unbounded); an unbounded side answers
// -infinity or +infinity as its bound. Membership allows the interval's tolerance.
class HOST_API AcGeInterval {
 public:
  static constexpr double kDefaultTolerance = 1e-12;

  // Unbounded on both sides.
  explicit AcGeInterval(double tol = kDefaultTolerance);
  // Bounded; the bounds are sorted, so (1, 0) is the interval [0, 1].
  AcGeInterval(double lower, double upper, double tol = kDefaultTolerance);

  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  void getBounds(double& lower, double& upper) const;
  double tolerance() const { return m_tol; }
  // upper - lower; +infinity when unbounded.
  double length() const;

  AcGeInterval& set(double lower, double upper);
  AcGeInterval& set();  // unbounded on both sides
  AcGeInterval& setLower(double lower);
  AcGeInterval& setUpper(double upper);
  AcGeInterval& setTolerance(double tol);

  bool isBounded() const { return isBoundedBelow() && isBoundedAbove(); }
  bool isBoundedBelow() const;
  bool isBoundedAbove() const;
  bool isUnBounded() const { return !isBoundedBelow() && !isBoundedAbove(); }
  // A bounded interval of length within the tolerance.
  bool isSingleton() const;
  // lower - tol <= value <= upper + tol.
  bool contains(double value) const;

 private:
  double m_lower;
  double m_upper;
  double m_tol;
};
