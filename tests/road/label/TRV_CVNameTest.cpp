// The name-label data: its members as set, and the handle text of its text entity, which is
// empty (after the assertion box) when the entity does not open.
#include <gtest/gtest.h>

#include <cstring>

#include "AcDbLine.h"
#include "DrawingEntities.h"
#include "RoadFixture.h"
#include "TRV_CVName.h"

namespace {

using NameLabel = RoadFixture;

// The tests build labels on the fixture's database and read them back, first as plain stored
// values and then through the handle text, which depends on whether the text id opens as an
// entity.
TEST_F(NameLabel, KeepsWhatItIsGiven) {
  const AcDbObjectId text = m_db->modelSpaceId();
  const AcDbObjectId element = m_db->namedObjectsDictionaryId();
  TRV_CVName label("Achse 1", text, element);
  CString name;
  label.getName(name);
  EXPECT_STREQ(name, "Achse 1");
  EXPECT_EQ(label.getObjIdText(), text);
  EXPECT_EQ(label.getIdAssElem(), element);
  EXPECT_TRUE(label.getPosition().isEqualTo(AcGePoint3d::kOrigin));
  EXPECT_DOUBLE_EQ(label.getRotation(), 0.0);
  // The two ids change places here, so a setter that kept or mixed up either one would show.
  label.setProperties("Achse 2", element, text);
  label.getName(name);
  EXPECT_STREQ(name, "Achse 2");
  EXPECT_EQ(label.getObjIdText(), element);
  EXPECT_EQ(label.getIdAssElem(), text);
}

TEST_F(NameLabel, WritesTheHandleOfItsTextOrNothingWhenItDoesNotOpen) {
  // A line serves as the text entity: the expected handle needs an object that opens as an entity,
  // not a real text.
  const AcDbObjectId line =
      testsupport::appendEntityId(m_db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  // A handle has at most 16 hexadecimal digits, and the terminator makes 17.
  char expected[17] = {};
  line.handle().getIntoAsciiBuffer(expected);
  const struct {
    const char* what;
    AcDbObjectId text;
    const char* handle;
    std::size_t boxes;
  } cases[] = {{"a text entity", line, expected, 0}, {"no text entity", AcDbObjectId::kNull, "", 1},
               {"an object that is no entity", m_db->namedObjectsDictionaryId(), "", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::MessageBoxes::reset();
    host::MessageBoxes::setFixedAnswer(IDIGNORE);
    TRV_CVName label("N", c.text, AcDbObjectId::kNull);
    char buffer[17];
    // The filler leaves no terminator in the buffer, so an empty result has to be written by the
    // call itself.
    std::memset(buffer, 'x', sizeof buffer);
    label.getNameHandle(buffer);
    EXPECT_STREQ(buffer, c.handle);
    EXPECT_EQ(boxes(), c.boxes);
  }
}

}  // namespace
