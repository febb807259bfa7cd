/*
 * Gives the drawing interfaces their runtime class members and destructors, and puts their names
 * and base classes into the host's class registration. A static initializer hands
 * registerDrawingClasses to the host, which later calls it with the class dictionary to fill. The
 * macros and the table name the same nine classes, so a new interface needs an entry in both.
 */
#include "AcGiCommonDraw.h"
#include "AcGiContext.h"
#include "AcGiGeometry.h"
#include "AcGiSubEntityTraits.h"
#include "AcGiViewport.h"
#include "HostBuiltinClasses.h"

// The interfaces' class objects are registered by name with the host classes; these
// definitions only bind desc() and isA() to them.
HOST_RX_DEFINE_MEMBERS(AcGiCommonDraw)
HOST_RX_DEFINE_MEMBERS(AcGiWorldDraw)
HOST_RX_DEFINE_MEMBERS(AcGiViewportDraw)
HOST_RX_DEFINE_MEMBERS(AcGiGeometry)
HOST_RX_DEFINE_MEMBERS(AcGiWorldGeometry)
HOST_RX_DEFINE_MEMBERS(AcGiViewportGeometry)
HOST_RX_DEFINE_MEMBERS(AcGiViewport)
HOST_RX_DEFINE_MEMBERS(AcGiSubEntityTraits)
HOST_RX_DEFINE_MEMBERS(AcGiContext)

AcGiCommonDraw::~AcGiCommonDraw() = default;
AcGiWorldDraw::~AcGiWorldDraw() = default;
AcGiViewportDraw::~AcGiViewportDraw() = default;
AcGiGeometry::~AcGiGeometry() = default;
AcGiWorldGeometry::~AcGiWorldGeometry() = default;
AcGiViewportGeometry::~AcGiViewportGeometry() = default;
AcGiViewport::~AcGiViewport() = default;
AcGiSubEntityTraits::~AcGiSubEntityTraits() = default;
AcGiContext::~AcGiContext() = default;

namespace {

void registerDrawingClasses(AcRxDictionary* classes) {
  // Pairs of class and base class. A base that is itself in the table stands before the classes
  // that name it.
  static const HostBuiltinClass kClasses[] = {
      {"AcGiContext", "AcRxObject"},
      {"AcGiCommonDraw", "AcRxObject"},
      {"AcGiWorldDraw", "AcGiCommonDraw"},
      {"AcGiViewportDraw", "AcGiCommonDraw"},
      {"AcGiGeometry", "AcRxObject"},
      {"AcGiWorldGeometry", "AcGiGeometry"},
      {"AcGiViewportGeometry", "AcGiGeometry"},
      {"AcGiViewport", "AcRxObject"},
      {"AcGiSubEntityTraits", "AcRxObject"},
  };
  hostRegisterBuiltins(classes, kClasses);
}

// The constant exists for its initializer, which makes the call when static objects are
// constructed.
const bool kRegistered = hostAddBuiltinClasses(1, registerDrawingClasses);

}  // namespace
