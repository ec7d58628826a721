// The compiled-in resource tables: lookups, and the agreements between the
// tables that the menus, accelerators and toolbars rely on.
#include "res/resource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the resource tables through the res lookups and compares them with fixed texts and ids,
// and with each other. The string tests cover the order of the table, single texts and the fields
// inside a text. CollectCommands walks a menu tree and gathers its commands, which the layout test
// checks for repeats and the accelerator test matches against the key table. The toolbar test goes
// back to the strings for each button's tip. The tables are only read, so the tests can run in any
// order, but a change to a checked text, menu, key or button must be made here as well.
TEST(Resources, StringTableIsSortedAndUnique) {
  auto table = res::StringTable();
  ASSERT_FALSE(table.empty());
  for (size_t i = 1; i < table.size(); ++i)
    EXPECT_LT(table[i - 1].id, table[i].id) << "entry " << i;
  for (const auto& e : table) EXPECT_EQ(res::FindString(e.id), e.text) << e.id;
  // An unknown id gives null from FindString but an empty text from String, so a caller of String
  // cannot tell a missing entry from an empty one.
  EXPECT_EQ(res::FindString(1), nullptr);
  EXPECT_EQ(res::String(1), "");
}

TEST(Resources, TextsThatOthersDependOn) {
  // Pane widths come from the trailing blanks; registry names must match
  // what earlier versions stored, misspelling included.
  struct Case { uint32_t id; const char* text; } cases[] = {
      {ID_PANE_LEVEL, "Level : %d               "},
      {ID_PANE_PRISONERS, "Prisoner : %d, %d        "},
      {ID_PANE_HANDICAP, "Handicap : %d          "},
      {195, "WhiteNmae"},
      {IDS_GO_PROFILE, "Velmora1\\Go"},
      {208, "P&lay"},
  };
  for (const auto& c : cases) EXPECT_EQ(res::String(c.id), c.text) << c.id;
  // Fifteen characters reach just past the carriage return, so the rest of the about text can
  // change without failing here.
  EXPECT_EQ(res::String(IDS_ABOUT_TEXT).substr(0, 15), "Velmora Go v%s\r");
}

TEST(Resources, DocumentStringFields) {
  // Field 1 is empty and must still hold its place, or each later field would move down by one.
  const char* expected[] = {"Velmora Go", "", "Velmora Go", "Velmora Go Files (*.vlm)", ".vlm",
                            "VelmoraGo.Document", "Velmora Go Save"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(res::StringField(IDS_DOCUMENT, i), expected[i]) << i;
  // One past the last field, a negative index and an unknown id all give an empty text.
  EXPECT_EQ(res::StringField(IDS_DOCUMENT, 7), "");
  EXPECT_EQ(res::StringField(IDS_DOCUMENT, -1), "");
  EXPECT_EQ(res::StringField(1, 0), "");
}

// Goes down into popups and adds to ids without clearing it, so callers pass an empty set. It is a
// multiset so that a command listed twice can be seen; texts keeps only the last text for an id.
void CollectCommands(std::span<const res::MenuItem> items, std::multiset<uint32_t>& ids,
                     std::map<uint32_t, std::string>* texts = nullptr) {
  for (const auto& item : items) {
    switch (item.kind) {
      case res::MenuItemKind::Popup:
        EXPECT_NE(item.text, nullptr);
        EXPECT_FALSE(item.items.empty());
        CollectCommands(item.items, ids, texts);
        break;
      case res::MenuItemKind::Command:
        EXPECT_NE(item.id, 0u);
        // Must stop here, since a null pointer cannot be made into a std::string below. It leaves
        // only this call, and an outer level goes on with its next item.
        ASSERT_NE(item.text, nullptr);
        ids.insert(item.id);
        if (texts) (*texts)[item.id] = item.text;
        break;
      case res::MenuItemKind::Separator:
        EXPECT_EQ(item.text, nullptr);
        break;
    }
  }
}

TEST(Resources, MainMenuLayout) {
  const res::MenuResource* menu = res::FindMenu(IDR_MAINFRAME);
  ASSERT_NE(menu, nullptr);
  // Set-up mode greys the first three top-level menus by position.
  ASSERT_GE(menu->items.size(), 3u);
  // A menu put in before these would shift the positions, and set-up mode would grey the wrong
  // ones.
  EXPECT_STREQ(menu->items[0].text, "&File");
  EXPECT_STREQ(menu->items[1].text, "&Game");
  EXPECT_STREQ(menu->items[2].text, "&Options");

  std::multiset<uint32_t> ids;
  std::map<uint32_t, std::string> texts;
  CollectCommands(menu->items, ids, &texts);
  for (uint32_t id : ids) EXPECT_EQ(ids.count(id), 1u) << "command " << id << " twice";
  // Indexing the map with a missing command adds an empty text, so the check fails with a plain
  // mismatch.
  EXPECT_EQ(texts[CMD_GAME_PASS], "&Pass\tCtrl+P");
  EXPECT_EQ(texts[CMD_GAME_END_MARKING], "En&d Marking Score");
  EXPECT_EQ(texts[CMD_APP_ABOUT], "&About Velmora Go...");
  // Commands that the program has but no menu carries (the network game's
  // chat and disconnect among them).
  for (uint32_t id :
       {CMD_GAME_PAUSE, CMD_GAME_RESIGN, CMD_FILE_PRINT, CMD_OPTIONS_SHEET, CMD_NET_CHAT, CMD_NET_DISCONNECT})
    EXPECT_EQ(ids.count(id), 0u) << id;

  ASSERT_NE(res::FindMenu(IDR_BOARDMENU), nullptr);
  std::multiset<uint32_t> board;
  CollectCommands(res::FindMenu(IDR_BOARDMENU)->items, board);
  // The whole set is compared: order in the menu is free, but an extra, missing or repeated
  // command fails.
  EXPECT_EQ(board, (std::multiset<uint32_t>{CMD_GAME_RESIGN, CMD_VIEW_COORDINATES, CMD_SHOW_LAST,
                                           CMD_SHOW_NONE, CMD_SHOW_ALL, CMD_STONE_SFX}));
  EXPECT_EQ(res::FindMenu(1), nullptr);
}

// The key text shown after the tab in a menu entry must be the key that the
// accelerator table binds to the same command.
TEST(Resources, AcceleratorsMatchMenuKeyTexts) {
  const res::AcceleratorTable* table = res::FindAccelerators(IDR_MAINFRAME);
  ASSERT_NE(table, nullptr);
  std::multiset<uint32_t> ids;
  std::map<uint32_t, std::string> texts;
  CollectCommands(res::FindMenu(IDR_MAINFRAME)->items, ids, &texts);

  // The modifiers are part of the pair, so the same key may be bound again with other modifiers.
  std::set<std::pair<uint8_t, uint32_t>> keys;
  int ctrlEntries = 0;
  for (const auto& a : table->entries) {
    EXPECT_TRUE(keys.insert({a.modifiers, a.key}).second) << "key bound twice: " << a.key;
    if (a.modifiers == res::ACCEL_CTRL) {
      ++ctrlEntries;
      // Checked before the map is indexed, so a key bound to a command outside the main menu is
      // reported by its id.
      ASSERT_TRUE(texts.count(a.command)) << a.command;
      std::string text = texts[a.command];
      // For "&Pass\tCtrl+P" the part after the tab is "Ctrl+P", which key P must rebuild. Without
      // a tab, find gives npos, adding 1 wraps to 0, and the whole text is compared and fails.
      EXPECT_EQ(text.substr(text.find('\t') + 1), std::string("Ctrl+") + char(a.key)) << a.command;
    }
  }
  // The count catches entries dropped from the table, which the loop alone would pass over.
  EXPECT_EQ(ctrlEntries, 6);
  std::set<std::pair<uint32_t, uint32_t>> special;
  for (const auto& a : table->entries)
    if (a.modifiers == res::ACCEL_NONE) special.insert({a.key, a.command});
  EXPECT_EQ(special, (std::set<std::pair<uint32_t, uint32_t>>{{res::KEY_F1, CMD_HELP_ONLINE},
                                                               {res::KEY_RETURN, CMD_ENTER_KEY}}));
  // The set-up bar has a toolbar under this id but no accelerators.
  EXPECT_EQ(res::FindAccelerators(IDR_SETUPBAR), nullptr);
}

TEST(Resources, Toolbars) {
  // The zeros are compared along with the commands, so moving one fails just as moving a button
  // does.
  struct Case { uint32_t id; int w, h; std::vector<uint32_t> buttons; } cases[] = {
      {IDR_MAINFRAME, 32, 30,
       {CMD_FILE_NEW, CMD_FILE_LOAD, CMD_FILE_SAVE, 0, CMD_GAME_GO_TO_START, CMD_GAME_TAKE_BACK,
        CMD_GAME_REPLAY, CMD_GAME_GO_TO_END, 0, CMD_GAME_PASS, CMD_GAME_MOVE_NOW, CMD_GAME_STOP,
        CMD_GAME_HINT}},
      {IDR_SETUPBAR, 34, 34,
       {CMD_SETUP_END, CMD_SETUP_RESET, CMD_SETUP_BLACK, CMD_SETUP_WHITE, CMD_SETUP_ALTERNATE,
        CMD_SETUP_REMOVE}},
  };
  for (const auto& c : cases) {
    const res::ToolbarResource* bar = res::FindToolbar(c.id);
    // Ends the test on a missing toolbar, because the lines below go through the pointer.
    ASSERT_NE(bar, nullptr) << c.id;
    EXPECT_EQ(bar->imageWidth, c.w);
    EXPECT_EQ(bar->imageHeight, c.h);
    EXPECT_EQ(std::vector<uint32_t>(bar->buttons.begin(), bar->buttons.end()), c.buttons);
    // Every button has fly-by help and a tool tip ("prompt\ntip").
    for (uint32_t cmd : bar->buttons) {
      if (cmd != res::TOOLBAR_SEPARATOR) {
        // Field 1 is the part after the line break, so a string with a prompt alone fails.
        EXPECT_FALSE(res::StringField(cmd, 1).empty()) << cmd;
      }
    }
  }
  auto panes = res::StatusBarPanes();
  // Compared in order, with an id of 0 for the last pane.
  EXPECT_EQ(std::vector<uint32_t>(panes.begin(), panes.end()),
            (std::vector<uint32_t>{ID_PANE_LEVEL, ID_PANE_PRISONERS, ID_PANE_KOMI, ID_PANE_HANDICAP, 0}));
}

}  // namespace
