// The compiled-in string table, menus, accelerators and toolbars.
#include "res/resource.h"

#include <array>


namespace res {
namespace {

// Sorted by id (checked by the tests).
constexpr StringEntry kStrings[] = {
    {ID_PANE_PRISONERS, "Prisoner : %d, %d        "},
    {ID_PANE_KOMI, "Komi : %.1f"},
    {ID_PANE_LEVEL, "Level : %d               "},
    {ID_PANE_HANDICAP, "Handicap : %d          "},
    {105, "Level : %d, %d"},
    {IDS_DOCUMENT,
     "Velmora Go\n\nVelmora Go\nVelmora Go Files (*.vlm)\n.vlm\nVelmoraGo.Document\nVelmora Go Save"},
    {129, "Computer"},
    {130, "Game was drawn. Black player has %.1f points, White player has %.1f points."},
    {131, "Pass"},
    {132, "There is no game in progress. Do you want to start a new game?"},
    {133, "Invalid move."},
    {134, "Black player"},
    {135, "White player"},
    {136, "Black player has %.1f points, White player has %.1f points; \r\n%s wins by %.1f points."},
    {139, "Do you want to resign?"},
    {140, "You cannot set up a position like this."},
    {141, "Do you want to mark the score yourself?"},
    {142, "Please select 'End Marking Score' option from the 'Game' menu when you finish the marking."},
    {143, "Do you want the black player to move first?"},
    {161, "No service provider is available."},
    {162, "An error occurred in setting up the network play."},
    {163, "No session is available."},
    {164, " is playing "},
    {165, "Creates a new session."},
    {166, "Yes"},
    {167, "No"},
    {168, "Velmora Go"},
    {169, "black"},
    {170, "white"},
    {171, "Your opponent has disconnected."},
    {172, "Do you really want to disconnect?"},
    {174, "Do you want to go to Velmora Go home page?"},
    {175, "Force game to end?"},
    {176, "Moves"},
    {177, "Do you really want to quit?"},
    {179, "Select File"},
    {180, "Game Settings"},
    {190, "BlackPlayer"},
    {191, "WhitePlayer"},
    {192, "BoardSize"},
    {193, "Komi"},
    {194, "BlackName"},
    {195, "WhiteNmae"},  // the stored value name, spelled so
    {196, "BlackLevel"},
    {197, "WhiteLevel"},
    {198, "DocFlags"},
    {199, "Speed"},
    {200, "TextColour"},
    {201, "HiTextColour"},
    {202, "BgColour"},
    {203, "BackdropID"},
    {208, "P&lay"},
    {209, "Pa&use"},
    {210, "Options"},
    {238, "*.vlm"},
    {244, "The version of the remote program is too old. "},
    {247, "Do you want to reset the board?"},
    {249, "Receiving data ..."},
    {252, "Do you think the Nigiri is odd?"},
    {253, "Your Nigiri guess is correct. You are playing black."},
    {254, "Your Nigiri guess is wrong. You are playing white."},
    {255, "Opponent's Nigiri guess is correct. You are playing white. "},
    {256, "Opponent's Nigiri guess is wrong. You are playing black."},
    {257, "Waiting for your opponent..."},
    {258, "Waiting for Nigiri reply..."},
    {259, "Black player resigns. "},
    {260, "White player resigns."},
    {263, "Computer suggests pass."},
    {264, "BlackCursorIndex"},
    {265, "WhiteCursorIndex"},
    {266, "BoardID"},
    {269, "Cannot load time game in network game."},
    {270, "Level : Time control"},
    {271, "Black Player lost by time out."},
    {272, "White player lost by time out."},
    {IDS_GAME_PAUSED, "Game is paused. Please resume the game."},
    {274, "No more stones left. Please start a new game."},
    {275, "The board is too complex. "},
    {276, "Level 1"},
    {277, "Level 2"},
    {278, "Level 3"},
    {279, "Level 4"},
    {280, "Level 5"},
    {IDS_NO_HELP, "The help contents could not be opened in a web browser. The help is the file %s: open it in a "
                  "browser of your choice."},
    {IDS_ABOUT_TEXT,
     "Velmora Go v%s\rA program that plays the game of Go on 9x9, 13x13 and 19x19 boards."},
    {IDS_REGISTRY_KEY, "Quillon Software"},
    {IDS_GO_PROFILE, "Velmora1\\Go"},
    {IDS_PRODUCT_PROFILE, "Velmora1"},
    // Fly-by help and tool tips of the toolbar buttons: "prompt\ntip".
    {CMD_HELP_ONLINE, "Show the help contents\nHelp"},
    {CMD_GAME_TAKE_BACK, "Take back the last move\nTake Back"},
    {CMD_GAME_GO_TO_START, "Go back to the start of the game\nGo to Start"},
    {CMD_GAME_REPLAY, "Replay the next move\nReplay"},
    {CMD_GAME_GO_TO_END, "Go to the last move of the game\nGo to End"},
    {CMD_GAME_HINT, "Ask the computer for a move\nHint"},
    {CMD_GAME_PASS, "Pass this move\nPass"},
    {CMD_GAME_MOVE_NOW, "Make the computer move now\nMove Now"},
    {CMD_SETUP_RESET, "Clear the board\nReset"},
    {CMD_SETUP_END, "End setting up the position\nEnd Setup"},
    {CMD_GAME_PAUSE, "Pause or resume the game\nPause / Play"},
    {CMD_GAME_STOP, "Force the game to end\nStop Game"},
    {CMD_SETUP_BLACK, "Place black stones\nBlack"},
    {CMD_SETUP_WHITE, "Place white stones\nWhite"},
    {CMD_SETUP_ALTERNATE, "Place black and white stones in turn\nAlternate"},
    {CMD_SETUP_REMOVE, "Remove stones\nRemove"},
    {IDS_APP_TITLE, "Velmora Go"},
    {CMD_FILE_NEW, "Start a new game\nNew"},
    {CMD_FILE_LOAD, "Load a saved game\nLoad"},
    {CMD_FILE_SAVE, "Save the game\nSave"},
    {CMD_FILE_SAVE_AS, "Save the game under a new name\nSave As"},
    {IDS_OPEN_TITLE, "Open"},
    {IDS_SAVE_AS_TITLE, "Save As"},
    {IDS_COMMAND_FAILED, "Command failed."},
};

using Kind = MenuItemKind;
// Builds an entry that carries a command id. In the text, & marks the letter that picks the item,
// and what follows the tab is the key shown beside it. That key text binds nothing by itself:
// Ctrl+N works through its row in kMainAccelerators, so a changed shortcut has to be changed in
// both places.
constexpr MenuItem Cmd(uint32_t id, const char* text) { return {Kind::Command, id, text, {}}; }
// The text is null and the id 0, so code that walks a menu has to look at the kind before it reads
// either.
constexpr MenuItem Sep() { return {Kind::Separator, 0, nullptr, {}}; }
// Keeps a view of the items, not a copy, so the array passed in must live as long as the menu. The
// arrays below are constants at namespace scope and last for the whole run. A popup has id 0 and
// so cannot be found by a command id.
constexpr MenuItem Popup(const char* text, std::span<const MenuItem> items) {
  return {Kind::Popup, 0, text, items};
}

// Each popup's array has to stand before the table that refers to it, which is why the submenus
// come first and kMainMenu after them.
constexpr MenuItem kFileMenu[] = {
    Cmd(CMD_FILE_NEW, "&New...\tCtrl+N"),
    Cmd(CMD_FILE_LOAD, "&Load...\tCtrl+L"),
    Cmd(CMD_FILE_SAVE, "Save\tCtrl+S"),
    Cmd(CMD_FILE_SAVE_AS, "Save &As..."),
};

// The marked letters must differ within one menu, so that a key press picks one item. Go to Start
// and Go to End already use S and E, so Stop Game takes G and End Marking Score takes D.
constexpr MenuItem kGameMenu[] = {
    Cmd(CMD_GAME_PASS, "&Pass\tCtrl+P"),
    Cmd(CMD_GAME_HINT, "&Hint\tCtrl+H"),
    Sep(),
    Cmd(CMD_GAME_TAKE_BACK, "&Take Back\tPage Up"),
    Cmd(CMD_GAME_GO_TO_START, "Go to &Start\tHome"),
    Cmd(CMD_GAME_REPLAY, "&Replay\tPage Down"),
    Cmd(CMD_GAME_GO_TO_END, "Go to &End\tEnd"),
    Sep(),
    Cmd(CMD_GAME_MOVE_NOW, "&Move Now\tCtrl+M"),
    Cmd(CMD_GAME_STOP, "Stop &Game"),
    Cmd(CMD_GAME_END_MARKING, "En&d Marking Score"),
};

constexpr MenuItem kOptionsMenu[] = {
    Cmd(CMD_GAME_SETTINGS, "&Game Settings..."),
    Cmd(CMD_SOUND_SETTINGS, "&Sound Settings..."),
};

// The window sizes are picked by their first digit, 1, 8 or 6, so another size needs a different
// leading digit or a mark elsewhere in its text.
constexpr MenuItem kViewMenu[] = {
    Cmd(CMD_VIEW_TOOLBAR, "&Toolbar"),
    Sep(),
    Cmd(CMD_VIEW_SIZE_1024, "&1024x768"),
    Cmd(CMD_VIEW_SIZE_800, "&800x600"),
    Cmd(CMD_VIEW_SIZE_640, "&640x480"),
};

constexpr MenuItem kHelpMenu[] = {
    Cmd(CMD_HELP_ONLINE, "Online &Help"),
    Sep(),
    Cmd(CMD_APP_ABOUT, "&About Velmora Go..."),
};

// File, Game and Options come first: set-up mode greys them by position.
constexpr MenuItem kMainMenu[] = {
    Popup("&File", kFileMenu),
    Popup("&Game", kGameMenu),
    Popup("&Options", kOptionsMenu),
    Popup("&View", kViewMenu),
    Popup("&Help", kHelpMenu),
};

constexpr MenuItem kBoardPopup[] = {
    Cmd(CMD_GAME_RESIGN, "Resig&n..."),
    Sep(),
    Cmd(CMD_VIEW_COORDINATES, "&Coordinates"),
    Sep(),
    Cmd(CMD_SHOW_LAST, "Show &last"),
    Cmd(CMD_SHOW_NONE, "Show &none"),
    Cmd(CMD_SHOW_ALL, "Show &all"),
    Sep(),
    Cmd(CMD_STONE_SFX, "Sto&ne sfx"),
};

// The items sit one level down: a lookup of IDR_BOARDMENU gives a table whose single entry is the
// Board popup, and the caller has to step into that entry to reach kBoardPopup.
constexpr MenuItem kBoardMenu[] = {
    Popup("Board", kBoardPopup),
};

// The ids are separate for each kind of resource. IDR_MAINFRAME names the main menu here, the key
// table in kAccelerators and the main toolbar in kToolbars.
constexpr MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},
    {IDR_BOARDMENU, kBoardMenu},
};

// Each row gives the modifier, the key and the command sent. Letters are written in upper case,
// with Ctrl held apart in the first field. The Ctrl rows repeat the shortcuts shown in the File
// and Game menus, while Return sends CMD_ENTER_KEY, which no menu above offers.
constexpr Accelerator kMainAccelerators[] = {
    {ACCEL_CTRL, 'H', CMD_GAME_HINT},
    {ACCEL_CTRL, 'L', CMD_FILE_LOAD},
    {ACCEL_CTRL, 'M', CMD_GAME_MOVE_NOW},
    {ACCEL_CTRL, 'N', CMD_FILE_NEW},
    {ACCEL_CTRL, 'P', CMD_GAME_PASS},
    {ACCEL_CTRL, 'S', CMD_FILE_SAVE},
    {ACCEL_NONE, KEY_F1, CMD_HELP_ONLINE},
    {ACCEL_NONE, KEY_RETURN, CMD_ENTER_KEY},
};

constexpr AcceleratorTable kAccelerators[] = {
    {IDR_MAINFRAME, kMainAccelerators},
};

// The 13 entries are 11 buttons and 2 separators, in display order. Each button's command id is
// also the id of its "prompt\ntip" string in kStrings, so a new button needs a string row too, put
// in at its place in the id order.
constexpr uint32_t kMainToolbar[] = {
    CMD_FILE_NEW,       CMD_FILE_LOAD,        CMD_FILE_SAVE,   TOOLBAR_SEPARATOR,
    CMD_GAME_GO_TO_START, CMD_GAME_TAKE_BACK, CMD_GAME_REPLAY, CMD_GAME_GO_TO_END,
    TOOLBAR_SEPARATOR,  CMD_GAME_PASS,        CMD_GAME_MOVE_NOW, CMD_GAME_STOP,
    CMD_GAME_HINT,
};

// These commands appear in no menu above. Their prompts and tips come from kStrings by the same
// ids, as for the main toolbar.
constexpr uint32_t kSetupToolbar[] = {
    CMD_SETUP_END, CMD_SETUP_RESET, CMD_SETUP_BLACK, CMD_SETUP_WHITE, CMD_SETUP_ALTERNATE, CMD_SETUP_REMOVE,
};

constexpr ToolbarResource kToolbars[] = {
    {IDR_MAINFRAME, 32, 30, kMainToolbar},
    {IDR_SETUPBAR, 34, 34, kSetupToolbar},
};

// A pane's id is also the id of its format text in kStrings, such as "Komi : %.1f". The closing 0
// is part of the array and has no string row, so code that walks the panes meets five entries and
// must not look up a text for the last.
constexpr uint32_t kStatusPanes[] = {ID_PANE_LEVEL, ID_PANE_PRISONERS, ID_PANE_KOMI, ID_PANE_HANDICAP, 0};

// The program's version information, handed to the About box as it is
// compiled in. Layout: see platform/core/version_info.h.
constexpr char kVersionStrings[] =
    "CompanyName\0Quillon Software\0"
    "FileDescription\0Velmora Go\0"
    "FileVersion\0" "1.0.0.1\0"
    "ProductName\0Velmora Go\0"
    "ProductVersion\0" "1.0.0.1\0";

// Key (16), length (4), fixed information (52), translation (4), pairs.
constexpr size_t kVersionBlockSize = 16 + 4 + 52 + 4 + (sizeof kVersionStrings - 1);

// Byte by byte, little-endian, so that the block is the same on any host.
constexpr std::array<uint8_t, kVersionBlockSize> MakeVersionBlock() {
  // The array starts out zeroed and at is the next free byte, so the fields must be written in
  // layout order. Writing fewer bytes than kVersionBlockSize would leave zeros at the end without
  // any error.
  std::array<uint8_t, kVersionBlockSize> b{};
  size_t at = 0;
  // Writes the low byte first: put(0x0409, 2) stores 09 and then 04. At most 4 bytes may be asked
  // for, since a shift of a 32-bit value by 32 or more is undefined.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at++] = static_cast<uint8_t>(value >> (8 * i));
  };
  // The name has 15 letters, and with its closing null it fills the 16 bytes exactly. A longer key
  // would not compile.
  constexpr char key[16] = "VS_VERSION_INFO";
  for (char c : key) b[at++] = static_cast<uint8_t>(c);
  // The length covers the whole block, the key and this field included: 76 bytes of fixed parts
  // and 122 of strings make 198.
  put(kVersionBlockSize, 4);
  const uint32_t fixed[13] = {0xFEEF04BD, 0x00010000, 0x00010000, 0x00000001, 0x00010000, 0x00000001,
                              0x3F,       0,          0x40004,    1,          0,          0, 0};
  for (uint32_t word : fixed) put(word, 4);
  put(0x0409, 2);  // language: US English
  put(1252, 2);    // code page
  // Stops one short of sizeof to leave out the null the compiler adds, matching the - 1 in
  // kVersionBlockSize; the null written after the last value is kept. In the strings, the version
  // digits stand in literals of their own because \01 would be read as a single octal escape.
  for (size_t i = 0; i + 1 < sizeof kVersionStrings; ++i) b[at++] = static_cast<uint8_t>(kVersionStrings[i]);
  return b;
}

// Being constexpr, the block is built during compilation, so a write past its end stops the build
// instead of damaging memory.
constexpr std::array<uint8_t, kVersionBlockSize> kVersionBlock = MakeVersionBlock();

// The status bar panes and the version block are not part of these tables and are handed out by
// functions of their own.
constexpr platform::ResourceTables kTables{kStrings, kMenus, kAccelerators, kToolbars};

}  // namespace

const platform::ResourceTables& Tables() { return kTables; }
std::span<const StringEntry> StringTable() { return kStrings; }
// The lookups from here to FindToolbar only pass the call on to kTables, so what an unknown id
// gives is decided in platform::ResourceTables and not here.
const char* FindString(uint32_t id) { return kTables.FindString(id); }
std::string_view String(uint32_t id) { return kTables.String(id); }
std::string_view StringField(uint32_t id, int index) { return kTables.StringField(id, index); }
const MenuResource* FindMenu(uint32_t id) { return kTables.FindMenu(id); }
const AcceleratorTable* FindAccelerators(uint32_t id) { return kTables.FindAccelerators(id); }
const ToolbarResource* FindToolbar(uint32_t id) { return kTables.FindToolbar(id); }
std::span<const uint32_t> StatusBarPanes() { return kStatusPanes; }

// Returns a view of the constant block, which stays valid for the whole run. Its size equals the
// length stored inside the block.
std::span<const uint8_t> VersionInfoBlock() {
  return kVersionBlock;
}

}  // namespace res
