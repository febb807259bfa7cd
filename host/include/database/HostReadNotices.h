#pragma once
#include <functional>
#include <string>

#include "HostApi.h"

class AcDbEntity;
class AcDbObject;
class AcRxClass;

// What a module does to an object while its drawing is read or first opened that the reader
// cannot see (a record that erases itself on reading): the module tells it here, and whoever
// reads the drawing hears it as a notice of its read report. Damage a module finds only once
// the whole drawing is read (links between objects that lead nowhere sound) is told as damage:
// the drawing counts as damaged. Without a listener it goes nowhere.
class HOST_API HostReadNotices {
 public:
  using Listener = std::function<void(const AcDbObject& object, const std::string& message, bool damage)>;
  static void tell(const AcDbObject& object, const std::string& message);
  static void tellDamage(const AcDbObject& object, const std::string& message);
  // Installs a listener and answers the one it replaces.
  static Listener setListener(Listener listener);
};

// A custom entity read from DXF draws its own graphics, so the proxy graphics its record came
// with are dropped. One that cannot draw once the whole drawing is read (what it draws from is
// kept as a proxy) keeps them instead, and the DXF writer gives them back while it draws
// nothing. A module names such entities of its classes with a test; the reader holds the
// graphics of the entities of those classes only while it reads.
class HOST_API HostReadGraphics {
 public:
  using DrawsNothing = bool (*)(const AcDbEntity& entity);
  // For the entities of the class and of the classes derived from it; null removes the test.
  static void setTest(const AcRxClass* cls, DrawsNothing test);
  // The test that applies to the entity's class, or null.
  static DrawsNothing testFor(const AcDbEntity& entity);
};
