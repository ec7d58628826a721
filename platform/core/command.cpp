/*
 * Keeps command and update handlers as number ranges in two tables per target, and walks a route
 * of targets to find one that answers. Execute first sends a fresh CommandUI through Update and
 * turns to the command handlers only if it comes back enabled.
 */
#include "platform/core/command.h"

namespace platform {

void CommandTarget::OnCommand(uint32_t id, Handler handler) {
  // The wrapper drops the number so that a plain handler fits the range form; a single command is
  // a range of one.
  commands_.push_back({id, id, [h = std::move(handler)](uint32_t) { h(); }, {}});
}

void CommandTarget::OnCommandRange(uint32_t first, uint32_t last, RangeHandler handler) {
  commands_.push_back({first, last, std::move(handler), {}});
}

void CommandTarget::OnUpdate(uint32_t id, UpdateHandler handler) { updates_.push_back({id, id, {}, std::move(handler)}); }

void CommandTarget::OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler) {
  updates_.push_back({first, last, {}, std::move(handler)});
}

// A later registration for the same number replaces an earlier one.
const CommandTarget::Entry* CommandTarget::FindCommand(uint32_t id) const {
  // Newest first, both ends included: after a range 10 to 20 and then a single 15, number 15 finds
  // the single entry and 16 the range.
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (id >= it->first && id <= it->last) return &*it;
  return nullptr;
}

const CommandTarget::Entry* CommandTarget::FindUpdate(uint32_t id) const {
  for (auto it = updates_.rbegin(); it != updates_.rend(); ++it)
    if (id >= it->first && id <= it->last) return &*it;
  return nullptr;
}

bool CommandTarget::HasCommand(uint32_t id) const { return FindCommand(id) != nullptr; }
bool CommandTarget::HasUpdate(uint32_t id) const { return FindUpdate(id) != nullptr; }

bool CommandTarget::RunCommand(uint32_t id) {
  const Entry* entry = FindCommand(id);
  if (entry == nullptr) return false;
  // A copy: the handler may change this target's tables or destroy it.
  RangeHandler handler = entry->command;
  handler(id);
  return true;
}

bool CommandTarget::RunUpdate(CommandUI& ui) {
  const Entry* entry = FindUpdate(ui.id());
  if (entry == nullptr) return false;
  // Copied because the handler may register more handlers, which can move the entries of updates_.
  UpdateHandler handler = entry->update;
  handler(ui);
  return true;
}

void CommandRouter::Update(CommandUI& ui, bool disable_if_no_handler) const {
  // The first update handler that runs ends the walk, even if it set only a check or a text.
  for (CommandTarget* target : targets_)
    if (target != nullptr && target->RunUpdate(ui)) break;
  if (ui.enable_set() || !disable_if_no_handler) return;
  bool handled = false;
  // Starts again from the first target, since the command handler may belong to another target
  // than the update handler.
  for (CommandTarget* target : targets_)
    if (target != nullptr && target->HasCommand(ui.id())) handled = true;
  ui.Enable(handled);
}

bool CommandRouter::IsEnabled(uint32_t id, CommandUI::Source source) const {
  CommandUI ui(id, source);
  Update(ui);
  return ui.enabled();
}

bool CommandRouter::Execute(uint32_t id, CommandUI::Source source) {
  if (!IsEnabled(id, source)) return false;
  for (CommandTarget* target : targets_)
    if (target != nullptr && target->RunCommand(id)) return true;
  return false;
}

}  // namespace platform
