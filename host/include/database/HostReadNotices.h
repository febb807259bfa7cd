#pragma once
#include <functional>
#include <string>

#include "HostApi.h"

class AcDbObject;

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
