// The record types of a program's compiled-in resources (strings, menus,
// accelerators, toolbars) and the set of tables a program hands to the
// platform's windows. The platform knows these shapes, never the program's
// ids or texts: those stay with the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct StringEntry {
  uint32_t id;
  const char* text;
};

// ---- menus ----
enum class MenuItemKind : uint8_t { Command, Separator, Popup };

struct MenuItem {
  MenuItemKind kind;
  uint32_t id;                       // command id; 0 for separators and popups
  const char* text;                  // with '&' mnemonic and "\t" key text; nullptr for separators
  std::span<const MenuItem> items;   // the popup's entries
};

struct MenuResource {
  uint32_t id;
  std::span<const MenuItem> items;   // top-level entries (popups)
};

// ---- accelerators ----
enum AccelModifier : uint8_t { ACCEL_NONE = 0, ACCEL_CTRL = 1, ACCEL_SHIFT = 2, ACCEL_ALT = 4 };

// Keys: an upper-case letter or digit stands for itself; the others below.
enum AccelKey : uint32_t {
  KEY_RETURN = 0x10000,
  KEY_F1 = 0x10001,
};

struct Accelerator {
  uint8_t modifiers;   // AccelModifier bits
  uint32_t key;        // AccelKey or 'A'..'Z'
  uint32_t command;
};

struct AcceleratorTable {
  uint32_t id;
  std::span<const Accelerator> entries;
};

// ---- toolbars ----
inline constexpr uint32_t TOOLBAR_SEPARATOR = 0;

// The bitmap of a toolbar holds one image per button (separators have
// none), side by side in button order.
struct ToolbarResource {
  uint32_t id;
  int imageWidth;
  int imageHeight;
  std::span<const uint32_t> buttons;  // command ids; TOOLBAR_SEPARATOR between groups
};

// A program's tables. Lookups answer nullptr (or "") for an id the tables
// do not have.
struct ResourceTables {
  std::span<const StringEntry> strings;  // sorted by id
  std::span<const MenuResource> menus;
  std::span<const AcceleratorTable> accelerators;
  std::span<const ToolbarResource> toolbars;

  const char* FindString(uint32_t id) const;
  std::string_view String(uint32_t id) const;
  // Field `index` of a '\n'-separated string ("" when missing).
  std::string_view StringField(uint32_t id, int index) const;
  const MenuResource* FindMenu(uint32_t id) const;
  const AcceleratorTable* FindAccelerators(uint32_t id) const;
  const ToolbarResource* FindToolbar(uint32_t id) const;
};

}  // namespace platform
