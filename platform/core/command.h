// Commands by number and their update state, without a GUI toolkit.
//
// A command (a menu item, a toolbar button, an accelerator, or a number sent
// by code) is routed through up to four targets in order: view, document,
// frame, application. The first target with a handler for the number runs
// it. Before anything runs, the command's update handler (found the same
// way) decides whether it is enabled; a disabled command never runs,
// whichever way it was asked for. Update handlers also check items and give
// them new texts (menu items, toolbar buttons, status-bar panes).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CommandUI {
 public:
  enum class Source { Menu, Toolbar, StatusPane, Accelerator, Code };

  explicit CommandUI(uint32_t id, Source source = Source::Code) : id_(id), source_(source) {}

  uint32_t id() const { return id_; }
  Source source() const { return source_; }

  void Enable(bool on = true) {
    enabled_ = on;
    enable_set_ = true;
  }
  void SetCheck(bool on = true) { checked_ = on; }
  void SetText(std::string text) { text_ = std::move(text); }

  bool enabled() const { return enabled_; }
  bool enable_set() const { return enable_set_; }
  const std::optional<bool>& checked() const { return checked_; }
  const std::optional<std::string>& text() const { return text_; }

 private:
  uint32_t id_;
  Source source_;
  bool enabled_ = true;
  bool enable_set_ = false;
  std::optional<bool> checked_;
  std::optional<std::string> text_;
};

class CommandTarget {
 public:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(uint32_t id)>;
  using UpdateHandler = std::function<void(CommandUI&)>;

  virtual ~CommandTarget() = default;

  void OnCommand(uint32_t id, Handler handler);
  void OnCommandRange(uint32_t first, uint32_t last, RangeHandler handler);
  void OnUpdate(uint32_t id, UpdateHandler handler);
  void OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler);

  bool HasCommand(uint32_t id) const;
  bool HasUpdate(uint32_t id) const;
  // Run the handler when there is one; true when one ran.
  bool RunCommand(uint32_t id);
  bool RunUpdate(CommandUI& ui);

 private:
  struct Entry {
    uint32_t first, last;
    RangeHandler command;
    UpdateHandler update;
  };
  const Entry* FindCommand(uint32_t id) const;
  const Entry* FindUpdate(uint32_t id) const;
  std::vector<Entry> commands_;
  std::vector<Entry> updates_;
};

class CommandRouter {
 public:
  enum Level { kView, kDocument, kFrame, kApplication, kLevels };

  void SetTarget(Level level, CommandTarget* target) { targets_[level] = target; }
  CommandTarget* Target(Level level) const { return targets_[level]; }

  // Fills ui from the first update handler on the route. When no update
  // handler sets the enabled state and disable_if_no_handler is set, the
  // command is enabled exactly when some target can run it (status-bar
  // panes pass false: they have no command handlers).
  void Update(CommandUI& ui, bool disable_if_no_handler = true) const;
  bool IsEnabled(uint32_t id, CommandUI::Source source = CommandUI::Source::Code) const;

  // Runs the command when it is enabled; true when a handler ran.
  bool Execute(uint32_t id, CommandUI::Source source = CommandUI::Source::Code);

 private:
  std::array<CommandTarget*, kLevels> targets_{};
};

}  // namespace platform
