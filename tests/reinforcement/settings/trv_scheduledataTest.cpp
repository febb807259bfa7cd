// The schedule records: member-wise copies, list members by index, and the header lines.
#include "trv_scheduledata.h"

#include <gtest/gtest.h>

namespace {

// Checks that the schedule records copy their members by construction and by assignment, and that
// reading a list past either end gives an empty string instead of failing. Each block fills one
// record type and reads it back, directly or through a copy.
TEST(ScheduleData, CopiesTakeEveryMemberAndListsAnswerEmptyOutsideTheirRange) {
  TRV_CDrawingData drawing;
  drawing.setPlanBez("P-1");
  drawing.addUserAtt("first");
  drawing.addUserAtt("second");
  const TRV_CDrawingData copy = drawing;
  EXPECT_STREQ(copy.getPlanBez(), "P-1");
  EXPECT_STREQ(copy.getUserAtt(1), "second");
  EXPECT_STREQ(copy.getUserAtt(2), "");
  EXPECT_STREQ(copy.getUserAtt(-1), "");

  TRV_CEbtData part;
  EXPECT_STREQ(part.getProdNumber(), "");
  // The product number is the first part property, and empty while there is none.
  part.addPartProp("4711");
  EXPECT_STREQ(part.getProdNumber(), "4711");

  TRV_CProjectData project;
  project.setHead(9, "last");
  // Head lines run up to 9; index 10 is dropped without touching the others.
  project.setHead(10, "ignored");
  TRV_CProjectData projectCopy(project);
  EXPECT_STREQ(projectCopy.getHead9(), "last");
  EXPECT_STREQ(projectCopy.getHead1(), "");

  TRV_CRCData row;
  row.setType(TRV_CRCData::kMeshes);
  row.setWeight(12.5);
  TRV_CRCData rowCopy;
  rowCopy = row;
  EXPECT_EQ(rowCopy.getType(), TRV_CRCData::kMeshes);
  EXPECT_EQ(rowCopy.getWeight(), 12.5);
}

}  // namespace
