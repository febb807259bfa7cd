/*
 * Holds a parameter range with its own tolerance, marking an open side by an infinite bound so
 * that finite and endless curves share one type.
 */
#include "AcGeInterval.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

AcGeInterval::AcGeInterval(double tol) : m_lower(-kInfinity), m_upper(kInfinity), m_tol(tol) {}

AcGeInterval::AcGeInterval(double lower, double upper, double tol) : m_tol(tol) { set(lower, upper); }

void AcGeInterval::getBounds(double& lower, double& upper) const {
  lower = m_lower;
  upper = m_upper;
}

// A range open on either side has infinite length.
double AcGeInterval::length() const { return isBounded() ? m_upper - m_lower : kInfinity; }

AcGeInterval& AcGeInterval::set(double lower, double upper) {
  // Reversed bounds are swapped, so set(5, 2) stores 2 to 5.
  if (lower > upper) std::swap(lower, upper);
  m_lower = lower;
  m_upper = upper;
  return *this;
}

// Opens both sides but keeps the tolerance.
AcGeInterval& AcGeInterval::set() {
  m_lower = -kInfinity;
  m_upper = kInfinity;
  return *this;
}

// Unlike the two-bound set, this does not reorder, so callers keep lower at or below upper.
AcGeInterval& AcGeInterval::setLower(double lower) {
  m_lower = lower;
  return *this;
}

AcGeInterval& AcGeInterval::setUpper(double upper) {
  m_upper = upper;
  return *this;
}

AcGeInterval& AcGeInterval::setTolerance(double tol) {
  m_tol = tol;
  return *this;
}

bool AcGeInterval::isBoundedBelow() const { return std::isfinite(m_lower); }
bool AcGeInterval::isBoundedAbove() const { return std::isfinite(m_upper); }

bool AcGeInterval::isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }

bool AcGeInterval::contains(double value) const {
  // The tolerance widens both ends; NaN fails both comparisons.
  return value >= m_lower - m_tol && value <= m_upper + m_tol;
}
