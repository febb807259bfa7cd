#pragma once
#include <functional>
#include <string>
#include <vector>

#include "HostApi.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;
class AcRxClass;

// What a module does to an object while its drawing is read or first opened that the reader
// cannot see (a record that erases itself on reading): the module tells it here, and whoever
// reads the drawing hears it as a notice of its read report. Damage a module finds only once
// the whole drawing is read (links between objects that lead nowhere sound) is told as damage:
// the drawing counts as damaged. A value a record's format takes otherwise than the file held
// it (cut to its low bits, or a group the file left out and the field's value kept) is told as
// a value taken: a notice named record by record, since the drawing reads whole. A record that
// erases itself on reading by its own rule is told as erased, named record by record as well.
// Without a listener it goes nowhere.
class HOST_API HostReadNotices {
 public:
  enum class Kind { kNotice, kValueTaken, kDamage, kErased };
  using Listener = std::function<void(const AcDbObject& object, const std::string& message, Kind kind)>;
  static void tell(const AcDbObject& object, const std::string& message);
  static void tellValueTaken(const AcDbObject& object, const std::string& message);
  static void tellDamage(const AcDbObject& object, const std::string& message);
  static void tellErased(const AcDbObject& object, const std::string& message);
  // Installs a listener and answers the one it replaces.
  static Listener setListener(Listener listener);
  // Whether the object is a proxy of the class that a reader kept because the class's reader
  // asked for one: a newer record than the class reads, not one kept for damage or for want of
  // its class.
  static bool isNewerRecord(const AcDbObject& object, const AcRxClass* cls);

  // A value taken in the record being read (a nested part reads without its object at hand):
  // told of the object of the innermost RecordRead, once its record has read whole; without
  // one it goes nowhere.
  static void tellValueTakenInRecord(const std::string& message);
  // A host record took a 16-bit group that held a wider value by its low 16 bits, as the host's
  // 16-bit read does. Told as the record being read is, but as a notice of its own: one per
  // group, the same for every record, so that many such records come to one counted line.
  static void tellLowBitsTakenInRecord(int groupCode);
  // While it lives, the object's record is being read.
  class HOST_API RecordRead {
   public:
    explicit RecordRead(const AcDbObject& object);
    ~RecordRead();
    RecordRead(const RecordRead&) = delete;
    RecordRead& operator=(const RecordRead&) = delete;
    // The record has read whole: the values taken in it are told.
    void readWhole();

   private:
    friend class HostReadNotices;
    const AcDbObject& m_Object;
    RecordRead* m_Outer;
    std::vector<std::string> m_Taken;
    std::vector<int> m_LowBitsTaken;  // group codes, each once
  };
};

// A custom entity read from DXF draws its own graphics, so the proxy graphics its record came
// with are dropped. One that cannot draw once the whole drawing is read (what it draws from is
// kept as a proxy) keeps them instead, and the DXF writer gives them back while it draws
// nothing. A module names such entities of its classes with a test; the reader holds the
// graphics of the entities of those classes only while it reads. A test is asked where the read
// made a proxy or met a problem, or, when it is asked always, of every read: an entity whose
// link leads to an object of another kind is known to draw nothing only once all is read.
class HOST_API HostReadGraphics {
 public:
  using DrawsNothing = bool (*)(const AcDbEntity& entity);
  // For the entities of the class and of the classes derived from it; null removes the test.
  static void setTest(const AcRxClass* cls, DrawsNothing test, bool askedAlways = false);
  // Whether the test is asked of every read.
  static bool askedAlways(DrawsNothing test);
  // The test that applies to the entity's class, or null.
  static DrawsNothing testFor(const AcDbEntity& entity);
};

// While one lives, a file reader fills the database: records are built one by one, so an
// object the file holds may not be there yet when another record's reader asks for it. What a
// module would make on demand (a default in place of a missing object) waits until the
// drawing is read, lest it stand beside or in place of the one the file holds further on.
class HOST_API HostDrawingRead {
 public:
  explicit HostDrawingRead(const AcDbDatabase* db);
  ~HostDrawingRead();
  HostDrawingRead(const HostDrawingRead&) = delete;
  HostDrawingRead& operator=(const HostDrawingRead&) = delete;
  static bool isBeingRead(const AcDbDatabase* db);

 private:
  const AcDbDatabase* m_Db;
  HostDrawingRead* m_Outer;
};
