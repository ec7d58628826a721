// Every resource id of the program and the compiled-in resource tables:
// strings, menus, accelerators and toolbars. Plain data, no toolkit; the
// platform layer turns the tables into real menus, accelerators and bars.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/resource_types.h"

// ---------------------------------------------------------------------------
// Menus, accelerators, toolbars, icon, document template
// ---------------------------------------------------------------------------
inline constexpr uint32_t IDR_MAINFRAME = 128;  // main menu, accelerators, main toolbar, icon, document string
inline constexpr uint32_t IDR_BOARDMENU = 337;  // board menu (nothing loads it)
inline constexpr uint32_t IDR_SETUPBAR = 187;   // set-up toolbar
inline constexpr uint32_t IDR_PAUSEBAR = 234;   // main toolbar images while the clock runs
inline constexpr uint32_t IDR_PLAYBAR = 235;    // main toolbar images while the clock is paused

// Window ids of the frame's bars.
inline constexpr uint32_t ID_MAIN_TOOLBAR_WINDOW = 0xE800;
inline constexpr uint32_t ID_STATUS_BAR_WINDOW = 0xE801;

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------
// File
inline constexpr uint32_t CMD_FILE_NEW = 57600;
inline constexpr uint32_t CMD_FILE_LOAD = 57601;
inline constexpr uint32_t CMD_FILE_SAVE = 57603;
inline constexpr uint32_t CMD_FILE_SAVE_AS = 57604;
inline constexpr uint32_t CMD_FILE_PRINT_SETUP = 57606;
inline constexpr uint32_t CMD_FILE_PRINT = 57607;
inline constexpr uint32_t CMD_FILE_PRINT_DIRECT = 57608;
inline constexpr uint32_t CMD_FILE_PRINT_PREVIEW = 57609;
inline constexpr uint32_t CMD_FILE_RECENT_FIRST = 57616;  // 57616..57619
inline constexpr uint32_t CMD_FILE_RECENT_LAST = 57619;
inline constexpr uint32_t CMD_PROMPT_FILE = 34000;        // file prompt whose result is unused
// Game
inline constexpr uint32_t CMD_GAME_PASS = 32783;
inline constexpr uint32_t CMD_GAME_HINT = 32782;
inline constexpr uint32_t CMD_GAME_TAKE_BACK = 32778;
inline constexpr uint32_t CMD_GAME_GO_TO_START = 32779;
inline constexpr uint32_t CMD_GAME_REPLAY = 32780;
inline constexpr uint32_t CMD_GAME_GO_TO_END = 32781;
inline constexpr uint32_t CMD_GAME_MOVE_NOW = 32793;
inline constexpr uint32_t CMD_GAME_STOP = 32803;
inline constexpr uint32_t CMD_GAME_END_MARKING = 32797;
inline constexpr uint32_t CMD_GAME_RESIGN = 32784;
inline constexpr uint32_t CMD_GAME_PAUSE = 32801;         // Pause / Play
inline constexpr uint32_t CMD_ENTER_KEY = 32818;          // plays where the pointer is
// Set-up mode
inline constexpr uint32_t CMD_SETUP_END = 32795;
inline constexpr uint32_t CMD_SETUP_RESET = 32794;
inline constexpr uint32_t CMD_SETUP_BLACK = 32813;
inline constexpr uint32_t CMD_SETUP_WHITE = 32814;
inline constexpr uint32_t CMD_SETUP_ALTERNATE = 32815;
inline constexpr uint32_t CMD_SETUP_REMOVE = 32816;
// Options and view
inline constexpr uint32_t CMD_VIEW_TOOLBAR = 59392;
inline constexpr uint32_t CMD_VIEW_SIZE_1024 = 40001;
inline constexpr uint32_t CMD_VIEW_SIZE_800 = 40002;
inline constexpr uint32_t CMD_VIEW_SIZE_640 = 40003;
inline constexpr uint32_t CMD_SOUND_SETTINGS = 32812;
inline constexpr uint32_t CMD_GAME_SETTINGS = 32817;
inline constexpr uint32_t CMD_OPTIONS_SHEET = 32800;
inline constexpr uint32_t CMD_VIEW_COORDINATES = 1023;
inline constexpr uint32_t CMD_STONE_SFX = 1027;
inline constexpr uint32_t CMD_SHOW_LAST = 1047;
inline constexpr uint32_t CMD_SHOW_NONE = 1048;
inline constexpr uint32_t CMD_SHOW_ALL = 1049;
inline constexpr uint32_t CMD_ANALOGUE_CLOCK = 1059;
inline constexpr uint32_t CMD_FLASH_LAST_MOVE = 1064;
// Network
inline constexpr uint32_t CMD_NET_DISCONNECT = 32798;
inline constexpr uint32_t CMD_NET_CHAT = 32799;
// Help
inline constexpr uint32_t CMD_HELP_ONLINE = 32777;
inline constexpr uint32_t CMD_HELP_HOME_PAGE = 32785;
inline constexpr uint32_t CMD_APP_ABOUT = 57664;

// Status-bar panes (each pane's id is also the id of its width string).
inline constexpr uint32_t ID_PANE_PRISONERS = 101;
inline constexpr uint32_t ID_PANE_KOMI = 102;
inline constexpr uint32_t ID_PANE_LEVEL = 103;
inline constexpr uint32_t ID_PANE_HANDICAP = 104;

// ---------------------------------------------------------------------------
// Dialogs and their controls
// ---------------------------------------------------------------------------
inline constexpr uint32_t IDD_ABOUT = 100;
inline constexpr uint32_t IDD_MOVELIST = 175;
inline constexpr uint32_t IDD_INIT_ENGINE = 228;
inline constexpr uint32_t IDD_NEW_GAME_OPTIONS = 325;
inline constexpr uint32_t IDD_NEW_GAME = 330;
inline constexpr uint32_t IDD_GAME_SETTINGS = 345;
inline constexpr uint32_t IDD_SOUND_SETTINGS = 356;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;

// New Game
inline constexpr int IDC_BLACK_PLAYER = 1101;
inline constexpr int IDC_WHITE_PLAYER = 1102;
inline constexpr int IDC_LEVEL_GROUP = 1106;
inline constexpr int IDC_LEVEL_1 = 1067;  // 1067..1071, levels 1..5
inline constexpr int IDC_LEVEL_5 = 1071;
inline constexpr int IDC_NEW_GAME_OPTIONS = 1105;
// New Game Options
inline constexpr int IDC_BOARD_SIZE = 1098;
inline constexpr int IDC_HANDICAP = 1006;
inline constexpr int IDC_KOMI = 1011;
// Game Settings (radio order None, Last, All)
inline constexpr int IDC_NUMBERS_NONE = 1068;
inline constexpr int IDC_NUMBERS_LAST = 1067;
inline constexpr int IDC_NUMBERS_ALL = 1069;
// About
inline constexpr int IDC_ABOUT_TEXT = 1036;
inline constexpr int IDC_ABOUT_LINK = 1110;
// Move list pane
inline constexpr int IDC_MOVE_LIST = 1012;
inline constexpr int IDC_TITLE_PICTURE = 1065;
inline constexpr int IDC_HIDDEN_PICTURE = 1066;
inline constexpr int IDC_SEPARATOR_1 = 1095;
inline constexpr int IDC_SEPARATOR_2 = 1097;
inline constexpr int IDC_SIDE_PICTURE = 1107;
inline constexpr int IDC_PLAYER_PICTURE = 1108;

// ---------------------------------------------------------------------------
// Bitmaps and cursors
// ---------------------------------------------------------------------------
inline constexpr uint32_t IDI_MAINFRAME = 128;
inline constexpr uint32_t IDB_BOARD_SMALL = 319;   // 328 x 328
inline constexpr uint32_t IDB_BOARD_MEDIUM = 320;  // 443 x 443
inline constexpr uint32_t IDB_BOARD_LARGE = 130;   // 614 x 614
inline constexpr uint32_t IDB_BIG_BLACK = 218;     // 59 x 59
inline constexpr uint32_t IDB_BIG_WHITE = 219;
inline constexpr uint32_t IDB_COLOUR_TABLE = 172;  // 3 x 3, carries the shared colours
inline constexpr uint32_t IDB_BACKDROP = 252;
inline constexpr uint32_t IDB_TITLE = 315;
inline constexpr uint32_t IDB_SIDE_BLACK = 338;    // 144 x 144
inline constexpr uint32_t IDB_PLAYER_COMPUTER = 339;
inline constexpr uint32_t IDB_PLAYER_HUMAN = 340;
inline constexpr uint32_t IDB_SIDE_WHITE = 341;
inline constexpr uint32_t IDB_SPLASH = 357;        // 640 x 480
inline constexpr uint32_t IDB_LOGO = 230;          // absent
inline constexpr uint32_t IDCUR_BLACK = 240;
inline constexpr uint32_t IDCUR_WHITE = 241;

// Stone bitmaps by stone size index 0..19.
inline constexpr uint32_t kBlackStoneBitmaps[20] = {134, 145, 147, 148, 149, 150, 151, 152, 131, 135,
                                                     136, 137, 138, 139, 140, 141, 142, 143, 144, 146};
inline constexpr uint32_t kWhiteStoneBitmaps[20] = {153, 164, 166, 167, 168, 169, 170, 171, 132, 154,
                                                     155, 156, 157, 158, 159, 160, 161, 162, 163, 165};
// Label strips: [board 328/443/614][top, side][9, 13, 19].
inline constexpr uint32_t kLabelStripBitmaps[3][2][3] = {
    {{300, 302, 301}, {306, 308, 307}},
    {{276, 278, 305}, {275, 277, 311}},
    {{303, 304, 273}, {309, 310, 274}},
};

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------
inline constexpr uint32_t IDS_DOCUMENT = 128;  // seven '\n'-separated fields
inline constexpr uint32_t IDS_APP_TITLE = 57344;
inline constexpr uint32_t IDS_OPEN_TITLE = 61440;
inline constexpr uint32_t IDS_SAVE_AS_TITLE = 61441;
inline constexpr uint32_t IDS_COMMAND_FAILED = 61705;
inline constexpr uint32_t IDS_REGISTRY_KEY = 528;
inline constexpr uint32_t IDS_GO_PROFILE = 529;
inline constexpr uint32_t IDS_PRODUCT_PROFILE = 531;
inline constexpr uint32_t IDS_ABOUT_TEXT = 527;
inline constexpr uint32_t IDS_GAME_PAUSED = 273;  // a board click while the clock is stopped
inline constexpr uint32_t IDS_NO_HELP = 281;      // the help page could not be shown
// The strings the program names in its code (the table holds them all).
inline constexpr uint32_t IDS_COMPUTER = 129;
inline constexpr uint32_t IDS_GAME_DRAWN = 130;
inline constexpr uint32_t IDS_PASS = 131;
inline constexpr uint32_t IDS_NO_GAME_START_NEW = 132;
inline constexpr uint32_t IDS_INVALID_MOVE = 133;
inline constexpr uint32_t IDS_BLACK_PLAYER = 134;
inline constexpr uint32_t IDS_WHITE_PLAYER = 135;
inline constexpr uint32_t IDS_SCORE_RESULT = 136;
inline constexpr uint32_t IDS_ASK_RESIGN = 139;
inline constexpr uint32_t IDS_BAD_SETUP = 140;
inline constexpr uint32_t IDS_ASK_MARK_SCORE = 141;
inline constexpr uint32_t IDS_END_MARKING_HINT = 142;
inline constexpr uint32_t IDS_ASK_BLACK_FIRST = 143;
inline constexpr uint32_t IDS_ASK_DISCONNECT = 172;
inline constexpr uint32_t IDS_ASK_HOME_PAGE = 174;
inline constexpr uint32_t IDS_ASK_FORCE_END = 175;
inline constexpr uint32_t IDS_MOVES_HEADER = 176;
inline constexpr uint32_t IDS_QUIT_QUESTION = 177;
inline constexpr uint32_t IDS_KEY_BLACK_PLAYER = 190;
inline constexpr uint32_t IDS_KEY_WHITE_PLAYER = 191;
inline constexpr uint32_t IDS_KEY_BOARD_SIZE = 192;
inline constexpr uint32_t IDS_KEY_KOMI = 193;
inline constexpr uint32_t IDS_KEY_BLACK_NAME = 194;
inline constexpr uint32_t IDS_KEY_WHITE_NAME = 195;
inline constexpr uint32_t IDS_KEY_BLACK_LEVEL = 196;
inline constexpr uint32_t IDS_KEY_WHITE_LEVEL = 197;
inline constexpr uint32_t IDS_KEY_DOC_FLAGS = 198;
inline constexpr uint32_t IDS_KEY_SPEED = 199;
inline constexpr uint32_t IDS_KEY_TEXT_COLOUR = 200;
inline constexpr uint32_t IDS_KEY_HI_TEXT_COLOUR = 201;
inline constexpr uint32_t IDS_KEY_BG_COLOUR = 202;
inline constexpr uint32_t IDS_KEY_BACKDROP_ID = 203;
inline constexpr uint32_t IDS_PLAY = 208;
inline constexpr uint32_t IDS_PAUSE = 209;
inline constexpr uint32_t IDS_OPTIONS = 210;
inline constexpr uint32_t IDS_REMOTE_TOO_OLD = 244;
inline constexpr uint32_t IDS_ASK_RESET_BOARD = 247;
inline constexpr uint32_t IDS_BLACK_RESIGNS = 259;
inline constexpr uint32_t IDS_WHITE_RESIGNS = 260;
inline constexpr uint32_t IDS_COMPUTER_SUGGESTS_PASS = 263;
inline constexpr uint32_t IDS_KEY_BLACK_CURSOR = 264;
inline constexpr uint32_t IDS_KEY_WHITE_CURSOR = 265;
inline constexpr uint32_t IDS_KEY_BOARD_ID = 266;
inline constexpr uint32_t IDS_NO_TIME_GAME_IN_NETWORK = 269;
inline constexpr uint32_t IDS_LEVEL_TIME_CONTROL = 270;
inline constexpr uint32_t IDS_BLACK_TIME_OUT = 271;
inline constexpr uint32_t IDS_WHITE_TIME_OUT = 272;
inline constexpr uint32_t IDS_NO_STONES_LEFT = 274;
inline constexpr uint32_t IDS_BOARD_TOO_COMPLEX = 275;
inline constexpr uint32_t IDS_LEVEL_1 = 276;  // Level 2..5 follow
// The help contents, a page beside the program.
inline constexpr const char* kHelpFileName = "help.html";

// Document string fields (IDS_DOCUMENT).
enum DocStringField : int {
  DOC_WINDOW_TITLE = 0,
  DOC_NAME = 1,
  DOC_FILE_NEW_NAME = 2,
  DOC_FILTER_NAME = 3,
  DOC_FILTER_EXT = 4,
  DOC_REG_FILE_TYPE = 5,
  DOC_REG_FILE_TYPE_NAME = 6,
};

namespace res {

// The record types are the platform's; the program's tables are below.
using platform::StringEntry;
using platform::MenuItemKind;
using platform::MenuItem;
using platform::MenuResource;
using platform::AccelModifier;
using enum platform::AccelModifier;
using platform::AccelKey;
using enum platform::AccelKey;
using platform::Accelerator;
using platform::AcceleratorTable;
using platform::TOOLBAR_SEPARATOR;
using platform::ToolbarResource;

// Every table of the program, as the platform's windows take them.
const platform::ResourceTables& Tables();

// The whole string table, sorted by id.
std::span<const StringEntry> StringTable();
// The text of string id, or nullptr when the table has none.
const char* FindString(uint32_t id);
// The text of string id, or "" when the table has none.
std::string_view String(uint32_t id);
// Field `index` of a '\n'-separated string ("" when missing).
std::string_view StringField(uint32_t id, int index);

// nullptr when there is no menu, accelerator table or toolbar with that id.
const MenuResource* FindMenu(uint32_t id);
const AcceleratorTable* FindAccelerators(uint32_t id);
const ToolbarResource* FindToolbar(uint32_t id);

// Status-bar panes in order; 0 is the last pane, which has no text.
std::span<const uint32_t> StatusBarPanes();

// The program's version information block, compiled in (layout in
// platform/core/version_info.h).
std::span<const uint8_t> VersionInfoBlock();

}  // namespace res
