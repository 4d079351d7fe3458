/*
 * Checks that room names and room numbers translate into each other both ways, and that names
 * outside the accepted set give -1.
 */
#include <gtest/gtest.h>

#include "game/rooms.h"

namespace {
TEST(RoomNames, NamesAndNumbersRoundTrip) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case& c : {Case{"rm_menu", 63}, Case{"rm_langSel", 66}, Case{"rm_parental", 64},
                        Case{"rm_parental_info", 21}, Case{"rm_start", 56},
                        Case{"rm_short_0", 100}, Case{"rm_short_33", 133},
                        Case{"rm_short_58", 158}}) {
    EXPECT_EQ(game::room_number_by_name(c.name), c.number) << c.name;
    EXPECT_EQ(game::room_name(c.number), c.name);
  }
  // rm_short_55 and rm_short_59 have the right form and are still refused; rm_short_033 must not
  // be read as 33.
  for (const char* bad : {"rm_short_55", "rm_short_59", "rm_short_", "rm_short_x", "rm_short_033",
                          "rm_short_-1", "rm_nothing", ""})
    EXPECT_EQ(game::room_number_by_name(bad), -1) << bad;
}
}  // namespace
