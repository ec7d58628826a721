// The main frame: a top-level window with menus, accelerators, toolbars and
// a status bar built from the program's resource tables (handed in when the
// frame is made; the platform knows none of the program's ids), whose items
// run commands
// through the application's router and take their states from its update
// handlers (when a menu opens, and in idle processing for every bar).
//
// Accelerators are looked up by the frame itself before a key reaches the
// focused window; a matching key is always eaten, and its command runs only
// when enabled, like every other way of asking for a command. The key text
// after a tab in a menu label is shown but is not an accelerator of its own:
// such a key (Page Up for Take Back) goes to the focused window only, which
// decides what it does (the board view, for one, ignores it while the
// engine thinks).
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/core/command.h"
#include "platform/core/profile.h"
#include "platform/core/resource_types.h"

class wxStatusBar;

namespace platform {

class Frame : public wxFrame, public CommandTarget {
 public:
  // The tables must outlive the frame (a program's are compiled in).
  Frame(const ResourceTables& resources, const wxString& title, const wxSize& size,
        long style = wxDEFAULT_FRAME_STYLE);
  ~Frame() override;

  // From now on the frame answers `command` itself by showing or hiding
  // the toolbar with window id window_id, and checks the command while that
  // bar is shown; a handler earlier on the route may take it over.
  void AnswerBarCommand(uint32_t command, int window_id);

  // Menu bar from menu resource menu_id; false when there is none.
  bool LoadMenuBar(uint32_t menu_id);
  // A menu from resource entries (popups become submenus), e.g. for a
  // context menu; the caller owns it.
  wxMenu* BuildMenu(std::span<const MenuItem> items) const;
  // Shows a context menu over owner (a window of this frame) at pos in
  // owner's coordinates, its items brought up to date first; the chosen
  // command runs through the router like a menu command.
  void ShowPopupMenu(wxWindow* owner, wxMenu* menu, const wxPoint& pos);
  // Enables or greys the top-level menus 0..count-1 by position.
  bool EnableTopMenus(bool enable, int count);

  bool LoadAccelerators(uint32_t table_id);
  // The accelerator for a key press (modifiers as AccelModifier bits,
  // key as in the table), or 0. Runs the command when it is enabled.
  // Returns whether the key is an accelerator.
  bool HandleAccelerator(uint8_t modifiers, uint32_t key);

  // A toolbar from resource toolbar_id with its images from the bitmap of
  // the same id, with window id window_id. Its images are the resource's
  // size and its buttons 7 pixels wider and higher. Only one toolbar is
  // shown at a time: showing one hides the other.
  wxToolBar* AddToolBar(uint32_t toolbar_id, int window_id, bool show);
  // New button and image sizes for a toolbar; the pictures keep the
  // resource's size, centred in a larger image or cut by a smaller one.
  // False when there is no such bar or a size is not positive.
  bool SetBarSizes(int window_id, const wxSize& button, const wxSize& image);
  // New images for a toolbar's buttons from bitmap bitmap_id.
  bool LoadToolBarImages(int window_id, uint32_t bitmap_id);
  // Shows or hides a toolbar; false when there is none with that id.
  bool ShowBar(int window_id, bool show);
  bool IsBarVisible(int window_id) const;
  // Shows a hidden bar or hides a shown one.
  bool ToggleBar(int window_id) { return ShowBar(window_id, !IsBarVisible(window_id)); }
  wxToolBar* Bar(int window_id) const;

  // Which toolbars are shown, kept in the settings: a section
  // "<name>-Summary" with the number of bars and one section "<name>-Bar<i>"
  // per bar with its window id and whether it is shown. Loading applies
  // what it finds for bars this frame has and ignores anything else;
  // true when it applied something.
  bool SaveBarState(ProfileStore& profile, const std::string& name) const;
  bool LoadBarState(const ProfileStore& profile, const std::string& name);

  // Status bar with one pane per id (0: a last pane without text, which
  // takes the rest of the width); widths from the string-table texts of
  // the ids.
  wxStatusBar* CreatePanes(std::span<const uint32_t> panes);

  // Brings menu items, toolbar buttons and status panes up to date.
  virtual void UpdateCommandUI();
  void UpdateMenu(wxMenu* menu);

  // wx keeps window and item ids below 32767; command numbers go higher, so
  // every command number gets a wx id of its own (the same for the whole
  // program) and back.
  static int WxId(uint32_t command);
  static uint32_t CommandOf(int wx_id);

  // The text a menu item shows: the resource text with '&' mnemonics and
  // the key text after a tab kept for display only.
  static wxString MenuLabel(const char* text);

  // Shown at once, in the size and place last set. (GTK's frame otherwise
  // waits for the window manager's border sizes before it maps, and under
  // a window manager a frame sized while hidden came up as its border
  // alone, its bars laid out in a client of 2 x 1 pixels, and placed where
  // the manager chose.)
  bool Show(bool show = true) override;

 private:
  struct ToolBarInfo {
    uint32_t toolbar_id;
    wxToolBar* bar;
    std::vector<uint32_t> buttons;
    uint32_t bitmap_id;  // the pictures shown
    wxSize image;        // the size every tool's image is made
  };
  void OnMenuCommand(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  bool SetToolImages(ToolBarInfo& info, uint32_t bitmap_id);
  void NoteLabelKeys(std::span<const MenuItem> items);
  void AppendItems(wxMenu* menu, std::span<const MenuItem> items) const;

  const ResourceTables resources_;
  std::vector<Accelerator> accelerators_;
  // Keys shown in menu labels: (wx modifier flags, wx key code).
  std::vector<std::pair<int, int>> label_keys_;
  std::vector<ToolBarInfo> toolbars_;
  std::vector<uint32_t> panes_;
};

}  // namespace platform
