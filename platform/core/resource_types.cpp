/*
 * Looks up a program's resources by id; the results refer to the tables' own data, not to copies.
 * Strings are found by binary search, the other kinds by a linear scan.
 */
#include "platform/core/resource_types.h"

#include <algorithm>

namespace platform {
namespace {

// Needs no sorting; with duplicate ids the first entry wins.
template <typename T>
const T* FindById(std::span<const T> table, uint32_t id) {
  for (const T& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

const char* ResourceTables::FindString(uint32_t id) const {
  const auto it = std::lower_bound(strings.begin(), strings.end(), id,
                                   [](const StringEntry& e, uint32_t key) { return e.id < key; });
  return (it != strings.end() && it->id == id) ? it->text : nullptr;
}

std::string_view ResourceTables::String(uint32_t id) const {
  const char* text = FindString(id);
  return text ? std::string_view(text) : std::string_view();
}

std::string_view ResourceTables::StringField(uint32_t id, int index) const {
  if (index < 0) return {};
  std::string_view rest = String(id);
  // Each pass drops one field and its newline: for "a\nb\nc" and index 1, rest becomes "b\nc" and
  // the return cuts it to "b". A last field has no newline, so find gives npos and substr keeps it
  // whole.
  for (int i = 0; i < index; ++i) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return {};
    rest.remove_prefix(nl + 1);
  }
  return rest.substr(0, rest.find('\n'));
}

const MenuResource* ResourceTables::FindMenu(uint32_t id) const { return FindById(menus, id); }
const AcceleratorTable* ResourceTables::FindAccelerators(uint32_t id) const { return FindById(accelerators, id); }
const ToolbarResource* ResourceTables::FindToolbar(uint32_t id) const { return FindById(toolbars, id); }

}  // namespace platform
