// Lookups in a program's resource tables, on a small table of our own.
#include "platform/core/resource_types.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The fixed tables below are gathered into one ResourceTables, and the tests query it by id for
// hits, misses and newline-separated string fields. Everything is constexpr, so the tests share it
// without any setup.
constexpr StringEntry kStrings[] = {{2, "two"}, {5, "prompt\ntip"}, {9, "a\n\nc"}};
constexpr MenuItem kItems[] = {{MenuItemKind::Command, 7, "&Seven", {}}};
constexpr MenuResource kMenus[] = {{3, kItems}};
constexpr Accelerator kKeys[] = {{ACCEL_CTRL, 'S', 7}};
constexpr AcceleratorTable kAccelerators[] = {{3, kKeys}};
constexpr uint32_t kButtons[] = {7, TOOLBAR_SEPARATOR, 8};
constexpr ToolbarResource kToolbars[] = {{4, 16, 15, kButtons}};
// Holds the four arrays in the order strings, menus, accelerators, toolbars. Menu and accelerators
// share id 3 while the toolbar has 4, so a lookup in the wrong table shows.
constexpr ResourceTables kTables{kStrings, kMenus, kAccelerators, kToolbars};

TEST(ResourceTables, LookupsByIdAndMissingIds) {
  EXPECT_STREQ(kTables.FindString(2), "two");
  EXPECT_STREQ(kTables.FindString(9), "a\n\nc");
  // Ids below the first entry, in a gap and past the last. FindString tells a missing id by null,
  // String gives empty text instead.
  for (uint32_t missing : {0u, 1u, 3u, 10u}) {
    EXPECT_EQ(kTables.FindString(missing), nullptr) << missing;
    EXPECT_EQ(kTables.String(missing), "") << missing;
  }
  ASSERT_NE(kTables.FindMenu(3), nullptr);
  EXPECT_EQ(kTables.FindMenu(3)->items[0].id, 7u);
  EXPECT_EQ(kTables.FindMenu(4), nullptr);
  ASSERT_NE(kTables.FindAccelerators(3), nullptr);
  EXPECT_EQ(kTables.FindAccelerators(3)->entries[0].key, uint32_t{'S'});
  EXPECT_EQ(kTables.FindAccelerators(4), nullptr);
  ASSERT_NE(kTables.FindToolbar(4), nullptr);
  // The separator counts as a button.
  EXPECT_EQ(kTables.FindToolbar(4)->buttons.size(), 3u);
  EXPECT_EQ(kTables.FindToolbar(3), nullptr);
  // Empty tables find nothing.
  const ResourceTables none{};
  EXPECT_EQ(none.FindString(2), nullptr);
  EXPECT_EQ(none.FindMenu(3), nullptr);
}

// Fields are split at each newline and counted from 0: "a\n\nc" gives "a", "" and "c". A negative
// index, one past the last field and an unknown id all give empty text.
TEST(ResourceTables, StringFields) {
  const struct {
    uint32_t id;
    int index;
    const char* field;
  } cases[] = {{5, 0, "prompt"}, {5, 1, "tip"}, {5, 2, ""}, {5, -1, ""}, {9, 1, ""}, {9, 2, "c"},
               {2, 0, "two"},    {2, 1, ""},    {1, 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(kTables.StringField(c.id, c.index), c.field) << c.id << "/" << c.index;
}

}  // namespace
