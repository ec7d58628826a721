/*
 * Gives numbered commands a window: menus, toolbars, status panes and accelerators are built from
 * resource tables, and what the user picks goes to the application's router. WxId() and
 * CommandOf() translate between command numbers and toolkit ids, and every menu item and tool is
 * created and looked up through them. State flows the other way: UpdateCommandUI() and
 * UpdateMenu() ask the router how a command stands and change just what differs. The toolbars
 * share the list toolbars_, and ShowBar() hides the others when it shows one.
 */
#include "platform/wx/frame.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <map>

#include "platform/wx/app.h"
#include "platform/core/bmp8.h"
#include "platform/wx/canvas_image.h"
#include "platform/wx/toolbar_gtk.h"

namespace platform {

namespace {

// A toolbar's buttons are this much wider and higher than its images.
constexpr int kButtonMargin = 7;

// A function-local static exists from its first use on, whatever the order of static
// initialisation. WxId() adds the entries and CommandOf() reads them.
std::map<int, uint32_t>& ReverseIds() {
  static std::map<int, uint32_t> table;
  return table;
}

// Key names of the resource texts that wx spells otherwise.
wxString WxKeyText(wxString keys) {
  keys.Replace("Page Up", "PgUp");
  keys.Replace("Page Down", "PgDn");
  return keys;
}

// wx key code of a resource accelerator key, or 0.
int WxKeyCode(uint32_t key) {
  if (key == KEY_RETURN) return WXK_RETURN;
  if (key == KEY_F1) return WXK_F1;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<int>(key);
  return 0;
}

// Menu items that update handlers check become check items when first
// checked; this replaces a plain item by a check item in the same place.
wxMenuItem* MakeCheckable(wxMenu* menu, wxMenuItem* item) {
  if (item->IsCheckable()) return item;
  // The position has to be found while the item still exists, and its id, label, help and enabled
  // state copied, because Destroy() frees it. The caller must go on with the returned pointer.
  size_t pos = 0;
  for (wxMenuItem* other : menu->GetMenuItems()) {
    if (other == item) break;
    ++pos;
  }
  const int id = item->GetId();
  const wxString label = item->GetItemLabel();
  const wxString help = item->GetHelp();
  const bool enabled = item->IsEnabled();
  menu->Destroy(item);
  wxMenuItem* check = menu->InsertCheckItem(pos, id, label, help);
  check->Enable(enabled);
  return check;
}

}  // namespace

// Ids are handed out in order of first request and kept for the life of the process: the first
// command asked for gets 10000, the next 10001, and asking again gives the same id. As the id
// depends on call order, anything stored between runs must hold the command number, as
// SaveBarState() does.
int Frame::WxId(uint32_t command) {
  static std::map<uint32_t, int> ids;
  static int next = 10000;  // above wx's own stock ids
  auto [it, added] = ids.try_emplace(command, next);
  if (added) {
    ++next;
    ReverseIds()[it->second] = command;
  }
  return it->second;
}

// The answer 0 marks an id that WxId() did not hand out, such as one of the toolkit's own; callers
// then leave the item or event alone.
uint32_t Frame::CommandOf(int wx_id) {
  const auto& table = ReverseIds();
  auto it = table.find(wx_id);
  return it == table.end() ? 0 : it->second;
}

Frame::Frame(const ResourceTables& resources, const wxString& title, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, style), resources_(resources) {
  if (App* app = App::Get()) {
    app->SetMainFrame(this);
    app->Router().SetTarget(CommandRouter::kFrame, this);
  }
  Bind(wxEVT_MENU, &Frame::OnMenuCommand, this);
  Bind(wxEVT_CHAR_HOOK, &Frame::OnCharHook, this);
  Bind(wxEVT_MENU_OPEN, &Frame::OnMenuOpen, this);
}

bool Frame::Show(bool show) {
#ifdef __WXGTK__
  // The GTK port can put off a first showing until the window manager has reported the window's
  // borders; with the flag cleared the base call shows it at once.
  if (show && !IsShown()) m_deferShow = false;
#endif
  return wxFrame::Show(show);
}

// The handlers outlast this call, so they hold window_id by value. The check mark is read from the
// bar's real visibility each time, so it stays right when ShowBar() or LoadBarState() changes the
// bar directly.
void Frame::AnswerBarCommand(uint32_t command, int window_id) {
  OnCommand(command, [this, window_id] { ToggleBar(window_id); });
  OnUpdate(command, [this, window_id](CommandUI& ui) { ui.SetCheck(IsBarVisible(window_id)); });
}

Frame::~Frame() {
  if (App* app = App::Get()) {
    // A frame made later takes over both registrations, so each is cleared only while it still
    // points here.
    if (app->MainFrame() == this) app->SetMainFrame(nullptr);
    if (app->Router().Target(CommandRouter::kFrame) == this) app->Router().SetTarget(CommandRouter::kFrame, nullptr);
  }
}

// Just the key text after the tab is respelled: Page Up there becomes PgUp, while the same words
// in the name before it stay. A null text gives an empty label.
wxString Frame::MenuLabel(const char* text) {
  wxString label = wxString::FromUTF8(text != nullptr ? text : "");
  const int tab = label.Find('\t');
  if (tab == wxNOT_FOUND) return label;
  return label.Left(tab) + "\t" + WxKeyText(label.Mid(tab + 1));
}

// AppendItems() and BuildMenu() call each other, one level for each nested popup. A submenu
// belongs to the menu it is appended to.
void Frame::AppendItems(wxMenu* menu, std::span<const MenuItem> items) const {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItemKind::Separator:
        menu->AppendSeparator();
        break;
      case MenuItemKind::Popup:
        menu->AppendSubMenu(BuildMenu(item.items), MenuLabel(item.text));
        break;
      case MenuItemKind::Command: {
        // The status prompt is the string-table text of the command, up to
        // its newline.
        const std::string_view prompt = resources_.StringField(item.id, 0);
        menu->Append(WxId(item.id), MenuLabel(item.text), wxString::FromUTF8(prompt.data(), prompt.size()));
        break;
      }
    }
  }
}

void Frame::NoteLabelKeys(std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItemKind::Popup) NoteLabelKeys(item.items);
    if (item.kind != MenuItemKind::Command || item.text == nullptr) continue;
    const wxString label = MenuLabel(item.text);
    if (label.Find('\t') == wxNOT_FOUND) continue;
    wxAcceleratorEntry entry;
    // Text that wx cannot read as a key is left out, since the toolkit would make no accelerator
    // of it either.
    if (entry.FromString(label)) label_keys_.emplace_back(entry.GetFlags(), entry.GetKeyCode());
  }
}

wxMenu* Frame::BuildMenu(std::span<const MenuItem> items) const {
  auto* menu = new wxMenu;
  AppendItems(menu, items);
  return menu;
}

bool Frame::LoadMenuBar(uint32_t menu_id) {
  const MenuResource* resource = resources_.FindMenu(menu_id);
  if (resource == nullptr) return false;
  auto* bar = new wxMenuBar;
  NoteLabelKeys(resource->items);
  for (const MenuItem& top : resource->items) {
    // Entries at the top level that are not popups get no place in the bar.
    if (top.kind == MenuItemKind::Popup) bar->Append(BuildMenu(top.items), MenuLabel(top.text));
  }
  SetMenuBar(bar);
  return true;
}

void Frame::ShowPopupMenu(wxWindow* owner, wxMenu* menu, const wxPoint& pos) {
  if (owner == nullptr || menu == nullptr) return;
  // The states are set before the menu appears, so it does not depend on the last idle update. The
  // menu stays the caller's.
  UpdateMenu(menu);
  owner->PopupMenu(menu, pos);
}

bool Frame::EnableTopMenus(bool enable, int count) {
  wxMenuBar* bar = GetMenuBar();
  if (bar == nullptr) return false;
  // A count beyond the number of menus is harmless; the loop stops at the last one.
  for (int i = 0; i < count && i < static_cast<int>(bar->GetMenuCount()); ++i) bar->EnableTop(i, enable);
  return true;
}

bool Frame::LoadAccelerators(uint32_t table_id) {
  const AcceleratorTable* table = resources_.FindAccelerators(table_id);
  // An unknown table leaves the accelerators loaded earlier in force.
  if (table == nullptr) return false;
  accelerators_.assign(table->entries.begin(), table->entries.end());
  return true;
}

bool Frame::HandleAccelerator(uint8_t modifiers, uint32_t key) {
  for (const Accelerator& accel : accelerators_) {
    if (accel.modifiers != modifiers || accel.key != key) continue;
    if (App* app = App::Get()) app->Execute(accel.command, CommandUI::Source::Accelerator);
    // True means that the key matched, not that the command ran: the answer of Execute() is
    // dropped. The first matching entry wins.
    return true;
  }
  return false;
}

// Sees a key before the focused window does. Resource accelerators are tried first, then the keys
// noted from menu labels, and a key in neither list is passed on with Skip(). Returning without
// Skip() ends the key's way, toolkit accelerators included. Modifiers must match exactly, so
// Ctrl+Shift+N does not run an entry for Ctrl+N.
void Frame::OnCharHook(wxKeyEvent& event) {
  uint8_t modifiers = ACCEL_NONE;
  if (event.RawControlDown()) modifiers |= ACCEL_CTRL;
  if (event.ShiftDown()) modifiers |= ACCEL_SHIFT;
  if (event.AltDown()) modifiers |= ACCEL_ALT;
  int code = event.GetKeyCode();
  if (code == WXK_NUMPAD_ENTER) code = WXK_RETURN;
  // Letters are compared as capitals, the form WxKeyCode() returns: 'a' is 97, less 32 gives 65,
  // 'A'.
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  for (const Accelerator& accel : accelerators_) {
    if (WxKeyCode(accel.key) == code && accel.modifiers == modifiers) {
      HandleAccelerator(modifiers, accel.key);
      return;  // eaten, whether the command ran or not
    }
  }
  // A key only shown in a menu label: the toolkit would treat it as the
  // item's accelerator, so hand it to the focused window ourselves.
  int wx_flags = wxACCEL_NORMAL;
  if (modifiers & ACCEL_CTRL) wx_flags |= wxACCEL_CTRL;
  if (modifiers & ACCEL_SHIFT) wx_flags |= wxACCEL_SHIFT;
  if (modifiers & ACCEL_ALT) wx_flags |= wxACCEL_ALT;
  for (const auto& [flags, key] : label_keys_) {
    if (key != code || flags != wx_flags) continue;
    wxWindow* focus = wxWindow::FindFocus();
    // A child of this frame that has the focus gets a copy of the event, made to look like its own
    // key-down. With the focus anywhere else the key ends here, and the menu item still does not
    // run.
    if (focus != nullptr && focus != this && wxGetTopLevelParent(focus) == this) {
      wxKeyEvent down(event);
      down.SetEventType(wxEVT_KEY_DOWN);
      down.SetEventObject(focus);
      down.SetId(focus->GetId());
      focus->GetEventHandler()->ProcessEvent(down);
    }
    return;
  }
  event.Skip();
}

void Frame::OnMenuCommand(wxCommandEvent& event) {
  const bool from_toolbar = dynamic_cast<wxToolBar*>(event.GetEventObject()) != nullptr;
  App* app = App::Get();
  if (app == nullptr) return;
  const uint32_t id = CommandOf(event.GetId());
  // Not one of our commands, so other handlers get the event.
  if (id == 0) {
    event.Skip();
    return;
  }
  // A toolbar tool toggles itself when clicked; its state is the update
  // handler's, so put it back at once.
  if (from_toolbar) {
    // IsChecked() is the state after the click: a tool that was up reports true and is set back to
    // false. The command's effect on the button shows at the next UpdateCommandUI().
    for (ToolBarInfo& info : toolbars_)
      if (info.bar == event.GetEventObject()) info.bar->ToggleTool(event.GetId(), !event.IsChecked());
  }
  app->Execute(id, from_toolbar ? CommandUI::Source::Toolbar : CommandUI::Source::Menu);
}

void Frame::OnMenuOpen(wxMenuEvent& event) {
  if (wxMenu* menu = event.GetMenu()) UpdateMenu(menu);
  event.Skip();
}

// Brings a menu and its submenus in line with what the router says of their commands. It runs when
// a menu opens, before a popup menu is shown, and from UpdateCommandUI() for the whole menu bar.
void Frame::UpdateMenu(wxMenu* menu) {
  App* app = App::Get();
  if (app == nullptr || menu == nullptr) return;
  // Copy: making an item checkable replaces it in the list.
  std::vector<wxMenuItem*> items(menu->GetMenuItems().begin(), menu->GetMenuItems().end());
  for (wxMenuItem* item : items) {
    if (item->IsSeparator()) continue;
    if (item->IsSubMenu()) {
      UpdateMenu(item->GetSubMenu());
      continue;
    }
    const uint32_t command = CommandOf(item->GetId());
    if (command == 0) continue;
    CommandUI ui(command, CommandUI::Source::Menu);
    app->Router().Update(ui);
    if (ui.checked().has_value()) {
      // The old pointer is dead if the item was replaced, so the steps below must use the returned
      // one.
      item = MakeCheckable(menu, item);
      if (item->IsChecked() != *ui.checked()) item->Check(*ui.checked());
    }
    if (ui.text().has_value()) {
      // The new text keeps the item's key text.
      wxString label = MenuLabel(ui.text()->c_str());
      const wxString old = item->GetItemLabel();
      const int tab = old.Find('\t');
      // An item reading Undo, tab, Ctrl+Z that is given the text Redo becomes Redo, tab, Ctrl+Z. A
      // text with a tab of its own brings its own key.
      if (label.Find('\t') == wxNOT_FOUND && tab != wxNOT_FOUND) label += old.Mid(tab);
      if (label != old) item->SetItemLabel(label);
    }
    if (item->IsEnabled() != ui.enabled()) item->Enable(ui.enabled());
  }
}

bool Frame::SetToolImages(ToolBarInfo& info, uint32_t bitmap_id) {
  const ToolbarResource* resource = resources_.FindToolbar(info.toolbar_id);
  if (resource == nullptr) return false;
  wxImage strip = LoadBitmapImage(bitmap_file_name(bitmap_id), true);
  info.bitmap_id = bitmap_id;
  // The pictures are cut at the resource's size and placed in the middle
  // of the bar's image size.
  const wxPoint offset((info.image.GetWidth() - resource->imageWidth) / 2,
                       (info.image.GetHeight() - resource->imageHeight) / 2);
  int image = 0;
  // Separators use up no picture: for button, separator, button with pictures 16 wide, the second
  // button is cut at x 16, not 32.
  for (uint32_t id : info.buttons) {
    if (id == TOOLBAR_SEPARATOR) continue;
    wxImage picture;
    const wxRect part(image * resource->imageWidth, 0, resource->imageWidth, resource->imageHeight);
    // GetRight() and GetBottom() are the last pixels inside, so a part that ends exactly at the
    // strip's edge still passes.
    if (strip.IsOk() && part.GetRight() < strip.GetWidth() && part.GetBottom() < strip.GetHeight()) {
      picture = strip.GetSubImage(part);
    } else {
      // A missing picture still leaves a button to press.
      picture = wxImage(resource->imageWidth, resource->imageHeight);
      picture.SetRGB(wxRect(0, 0, resource->imageWidth, resource->imageHeight), 192, 192, 192);
    }
    // The added border takes the mask colour of a keyed picture.
    if (picture.GetSize() != info.image) picture.Resize(info.image, offset);
    info.bar->SetToolNormalBitmap(WxId(id), wxBitmap(picture));
    ++image;
  }
  return strip.IsOk();
}

wxToolBar* Frame::AddToolBar(uint32_t toolbar_id, int window_id, bool show) {
  const ToolbarResource* resource = resources_.FindToolbar(toolbar_id);
  if (resource == nullptr) return nullptr;
  // The window id goes through WxId() like a command, which lets Bar() find the bar by the
  // program's number and SaveBarState() turn it back. The frame, as parent, owns the bar.
  auto* bar = new wxToolBar(this, WxId(static_cast<uint32_t>(window_id)), wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
  const wxSize image(resource->imageWidth, resource->imageHeight);
  bar->SetToolBitmapSize(image);
  ToolBarInfo info{toolbar_id, bar, {resource->buttons.begin(), resource->buttons.end()}, toolbar_id, image};
  // Tools need some bitmap when they are added; SetToolImages() puts the real pictures in their
  // place.
  wxImage blank(image);
  for (uint32_t id : info.buttons) {
    if (id == TOOLBAR_SEPARATOR) {
      bar->AddSeparator();
      continue;
    }
    // The tool tip is the text after the newline of the command's string.
    const std::string_view tip = resources_.StringField(id, 1);
    const std::string_view prompt = resources_.StringField(id, 0);
    // Every button is a check tool, so that UpdateCommandUI() can show any of them pressed.
    bar->AddTool(WxId(id), wxString(), wxBitmap(blank), wxNullBitmap, wxITEM_CHECK,
                 wxString::FromUTF8(tip.data(), tip.size()), wxString::FromUTF8(prompt.data(), prompt.size()));
  }
  // The entry is stored first because SetToolImages() records the bitmap id in it, and the local
  // copy is not looked at again.
  toolbars_.push_back(info);
  SetToolImages(toolbars_.back(), toolbar_id);
  bar->Realize();
  // The usual room around a toolbar picture.
  SetToolButtonSize(bar, image.GetWidth() + kButtonMargin, image.GetHeight() + kButtonMargin);
  // The bar starts hidden, so a visible one stays in place unless show asks ShowBar() to switch.
  bar->Show(false);
  if (show) ShowBar(window_id, true);
  return bar;
}

wxToolBar* Frame::Bar(int window_id) const {
  for (const ToolBarInfo& info : toolbars_)
    if (info.bar->GetId() == WxId(static_cast<uint32_t>(window_id))) return info.bar;
  return nullptr;
}

bool Frame::SetBarSizes(int window_id, const wxSize& button, const wxSize& image) {
  // A size of zero or less is refused before anything has changed.
  if (button.GetWidth() <= 0 || button.GetHeight() <= 0 || image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  for (ToolBarInfo& info : toolbars_) {
    if (info.bar->GetId() != WxId(static_cast<uint32_t>(window_id))) continue;
    // The new image size must be in the entry before SetToolImages() runs, which centres the
    // pictures by it. The button size comes after Realize(), in the same order as in AddToolBar().
    info.image = image;
    info.bar->SetToolBitmapSize(image);
    SetToolImages(info, info.bitmap_id);
    info.bar->Realize();
    const bool ok = SetToolButtonSize(info.bar, button.GetWidth(), button.GetHeight());
    // A hidden bar takes no room in the frame, so a new layout can wait until it is shown.
    if (info.bar->IsShown()) SendSizeEvent();
    return ok;
  }
  return false;
}

bool Frame::LoadToolBarImages(int window_id, uint32_t bitmap_id) {
  for (ToolBarInfo& info : toolbars_) {
    if (info.bar->GetId() != WxId(static_cast<uint32_t>(window_id))) continue;
    const bool ok = SetToolImages(info, bitmap_id);
    info.bar->Refresh();
    return ok;
  }
  return false;
}

bool Frame::ShowBar(int window_id, bool show) {
  wxToolBar* bar = Bar(window_id);
  if (bar == nullptr) return false;
  // The frame lays out a single toolbar of its own, so the others are hidden before this one takes
  // that place. Hiding the current bar also detaches it from the frame. The size event at the end
  // makes the frame work out its client area anew.
  if (show) {
    for (const ToolBarInfo& info : toolbars_)
      if (info.bar != bar) info.bar->Show(false);
    SetToolBar(bar);
    bar->Show(true);
  } else {
    bar->Show(false);
    if (GetToolBar() == bar) SetToolBar(nullptr);
  }
  SendSizeEvent();
  return true;
}

bool Frame::IsBarVisible(int window_id) const {
  wxToolBar* bar = Bar(window_id);
  return bar != nullptr && bar->IsShown();
}

namespace {
std::string BarSection(const std::string& name, size_t index) { return name + "-Bar" + std::to_string(index); }
// More than any frame has; a damaged count reads no further.
constexpr int32_t kMaxStoredBars = 64;
}  // namespace

bool Frame::SaveBarState(ProfileStore& profile, const std::string& name) const {
  bool ok = profile.WriteInt(name + "-Summary", "Bars", static_cast<int32_t>(toolbars_.size()));
  for (size_t i = 0; i < toolbars_.size(); ++i) {
    const int window_id = static_cast<int>(CommandOf(toolbars_[i].bar->GetId()));
    // The write stands to the left of && ok so that it still happens after an earlier one has
    // failed; the result is true when all of them succeeded.
    ok = profile.WriteInt(BarSection(name, i), "BarID", window_id) && ok;
    ok = profile.WriteInt(BarSection(name, i), "Visible", toolbars_[i].bar->IsShown() ? 1 : 0) && ok;
  }
  return ok;
}

bool Frame::LoadBarState(const ProfileStore& profile, const std::string& name) {
  // A missing or negative count reads no bars, and 1000 is cut to 64.
  const int32_t count = std::min(profile.GetInt(name + "-Summary", "Bars", 0), kMaxStoredBars);
  std::vector<std::pair<int, bool>> found;
  for (int32_t i = 0; i < count; ++i) {
    const std::string section = BarSection(name, static_cast<size_t>(i));
    // The default of -1 fails the test below, so an entry with a missing value is passed over, as
    // is one for a bar this frame does not have.
    const int32_t id = profile.GetInt(section, "BarID", -1);
    const int32_t visible = profile.GetInt(section, "Visible", -1);
    if (id <= 0 || Bar(id) == nullptr || (visible != 0 && visible != 1)) continue;
    found.emplace_back(id, visible == 1);
  }
  // Hidden bars first: showing one hides the others.
  for (const auto& [id, visible] : found)
    if (!visible) ShowBar(id, false);
  // If several bars are stored as visible, the last one stays, since each ShowBar() hides those
  // before it.
  for (const auto& [id, visible] : found)
    if (visible) ShowBar(id, true);
  return !found.empty();
}

wxStatusBar* Frame::CreatePanes(std::span<const uint32_t> panes) {
  // Position in panes_ is also the field number in the status bar, which UpdateCommandUI() relies
  // on.
  panes_.assign(panes.begin(), panes.end());
  wxStatusBar* bar = CreateStatusBar(static_cast<int>(panes_.size()));
  std::vector<int> widths;
  for (uint32_t id : panes_) {
    // Pane 0 stands for no command: its width of -1 makes it share the room the others leave, and
    // UpdateCommandUI() skips it. The other panes are as wide as their resource string plus 8
    // pixels.
    if (id == 0) {
      widths.push_back(-1);
      continue;
    }
    const std::string_view text = resources_.String(id);
    widths.push_back(bar->GetTextExtent(wxString::FromUTF8(text.data(), text.size())).GetWidth() + 8);
  }
  bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
  return bar;
}

// Idle processing calls this again and again, so each setter runs only when the shown state
// differs; that spares needless repaints. Hidden toolbars are skipped and catch up at the first
// call after they are shown.
void Frame::UpdateCommandUI() {
  App* app = App::Get();
  if (app == nullptr) return;
  for (ToolBarInfo& info : toolbars_) {
    if (!info.bar->IsShown()) continue;
    for (uint32_t id : info.buttons) {
      if (id == TOOLBAR_SEPARATOR) continue;
      CommandUI ui(id, CommandUI::Source::Toolbar);
      app->Router().Update(ui);
      const int tool = WxId(id);
      if (info.bar->GetToolEnabled(tool) != ui.enabled()) info.bar->EnableTool(tool, ui.enabled());
      // A command whose handler says nothing about a check counts as not pressed.
      const bool pressed = ui.checked().value_or(false);
      if (info.bar->GetToolState(tool) != pressed) info.bar->ToggleTool(tool, pressed);
    }
  }
  if (wxStatusBar* bar = GetStatusBar(); bar != nullptr && !panes_.empty()) {
    for (size_t i = 0; i < panes_.size(); ++i) {
      if (panes_[i] == 0) continue;
      CommandUI ui(panes_[i], CommandUI::Source::StatusPane);
      app->Router().Update(ui, false);
      // A disabled pane shows no text; one whose handler sets none keeps its own.
      if (ui.enabled() && !ui.text().has_value()) continue;
      const wxString text = ui.enabled() ? wxString::FromUTF8(*ui.text()) : wxString();
      if (bar->GetStatusText(static_cast<int>(i)) != text) bar->SetStatusText(text, static_cast<int>(i));
    }
  }
  // Menu states too, so that what a menu shows is current when it opens.
  if (wxMenuBar* menus = GetMenuBar()) {
    for (size_t i = 0; i < menus->GetMenuCount(); ++i) UpdateMenu(menus->GetMenu(i));
  }
}

}  // namespace platform
