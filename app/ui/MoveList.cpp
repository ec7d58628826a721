#include "app/ui/MoveList.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "app/ui/MainFrame.h"
#include "app/ui/SplashWnd.h"
#include "platform/core/draw8.h"
#include "platform/text/text8.h"
#include "res/resource.h"

// Set by the constructor to the newest pane; the destructor clears it only if it still points to
// the pane being destroyed.
CMoveList* CMoveList::s_pCurrent = nullptr;

namespace {

constexpr int kGameClockMs = 1000;
// Selected lines: yellow.
constexpr PaletteEntry kSelectedText{255, 255, 0};

// Asked anew at each call, so a changed desktop colour shows at the next drawing.
PaletteEntry SystemColour(wxSystemColour which) {
  const wxColour c = wxSystemSettings::GetColour(which);
  return {c.Red(), c.Green(), c.Blue()};
}

// Negative sizes become 0: the toolkit reads a width or height of -1 as "default", not as empty.
wxRect ToWx(const FrameRect& r) { return {r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0)}; }

}  // namespace

// ---- pictures ----------------------------------------------------------------

CPictureBox::CPictureBox(wxWindow* parent, int id) : CanvasWindow(parent, id) {
  SetComposeHook([this](int w, int h) { Compose(w, h); });
}

// The id is stored before the load, so it names the requested picture even when loading fails. The
// early return also demands a loaded bitmap, which lets a later call with the same id try again.
// False means the resource could not be loaded.
bool CPictureBox::SetBitmap(uint32_t id) {
  if (id == m_nBitmapId && m_bitmap.IsLoaded()) return true;
  m_nBitmapId = id;
  try {
    m_bitmap.Free();
    m_bitmap.LoadFromResource(id);
  } catch (const ResourceError&) {
    Refresh(false);
    return false;
  }
  Refresh(false);
  return true;
}

void CPictureBox::Compose(int width, int height) {
  Canvas8& picture = Picture();
  if (width <= 0 || height <= 0) return;
  if (picture.width() != width || picture.height() != height) picture.resize(width, height);
  if (!m_bitmap.IsLoaded()) {
    picture.resize(0, 0);
    return;
  }
  // The colour table goes over together with the pixels, as the picture holds indices into it. The
  // bitmap is stretched to the full window without keeping its proportions.
  picture.colours() = m_bitmap.Picture().colours();
  stretch_copy(picture, m_bitmap.Picture(), {0, 0, m_bitmap.Width(), m_bitmap.Height()}, {0, 0, width, height});
}

// ---- the list ----------------------------------------------------------------

CMoveListBox::CMoveListBox(CMoveList& owner, wxWindow* parent, int id)
    : CanvasWindow(parent, id), m_owner(owner) {
  // A child of this window, so the toolkit destroys it along with the list.
  m_pScroll = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  SetComposeHook([this](int w, int h) { Compose(w, h); });
  Bind(wxEVT_LEFT_DOWN, &CMoveListBox::OnLeftDown, this);
  // The second press of a quick pair arrives as a double click instead of a button-down; without
  // this binding it would be lost.
  Bind(wxEVT_LEFT_DCLICK, &CMoveListBox::OnLeftDown, this);
  Bind(wxEVT_MOUSEWHEEL, &CMoveListBox::OnWheel, this);
  Bind(wxEVT_KEY_DOWN, &CMoveListBox::OnKeyDown, this);
  Bind(wxEVT_SIZE, &CMoveListBox::OnResize, this);
  m_pScroll->Bind(wxEVT_SCROLL_CHANGED, &CMoveListBox::OnScroll, this);
  // Thumb tracking makes the lines follow the drag instead of jumping when the thumb is released.
  m_pScroll->Bind(wxEVT_SCROLL_THUMBTRACK, &CMoveListBox::OnScroll, this);
  m_pScroll->Bind(wxEVT_SCROLL_LINEUP, &CMoveListBox::OnScroll, this);
  m_pScroll->Bind(wxEVT_SCROLL_LINEDOWN, &CMoveListBox::OnScroll, this);
  m_pScroll->Bind(wxEVT_SCROLL_PAGEUP, &CMoveListBox::OnScroll, this);
  m_pScroll->Bind(wxEVT_SCROLL_PAGEDOWN, &CMoveListBox::OnScroll, this);
}

// Counts whole lines only, at least 1 so that scrolling still works in a very low window. With
// 16-pixel lines a height of 100 gives 6, although Compose also draws the cut-off seventh.
int32_t CMoveListBox::VisibleLines() const { return std::max(GetClientSize().GetHeight() / MeasureItem(), 1); }

int32_t CMoveListBox::LineAt(int32_t y) const {
  if (y < 0) return -1;
  const int32_t line = m_nTop + y / MeasureItem();
  return line < GetCount() ? line : -1;
}

void CMoveListBox::SetTopIndex(int32_t top) {
  // The last page stays full: 30 lines with 10 visible allow a top of at most 20. A list shorter
  // than the window stays at 0.
  top = std::clamp(top, 0, std::max(GetCount() - VisibleLines(), 0));
  if (top == m_nTop) return;
  m_nTop = top;
  UpdateScrollBar();
  if (m_bRedraw) Refresh(false);
}

// An index out of range clears the selection. The owner is not told, so code can move the
// selection without starting a jump in the game.
void CMoveListBox::SetCurSel(int32_t line) {
  m_nSelected = line >= 0 && line < GetCount() ? line : -1;
  ScrollToSelection();
  UpdateScrollBar();
  if (m_bRedraw) Refresh(false);
}

void CMoveListBox::ScrollToSelection() {
  if (m_nSelected < 0) return;
  if (m_nSelected < m_nTop) SetTopIndex(m_nSelected);
  else if (m_nSelected >= m_nTop + VisibleLines()) SetTopIndex(m_nSelected - VisibleLines() + 1);
}

// While off, changes to the top line and the selection are kept but request no repaint. Turning it
// on clamps the top line again, as the number of lines may have changed meanwhile, and repaints
// once.
void CMoveListBox::SetRedraw(bool redraw) {
  m_bRedraw = redraw;
  if (redraw) {
    SetTopIndex(m_nTop);
    UpdateScrollBar();
    Refresh(false);
  }
}

void CMoveListBox::UpdateScrollBar() {
  // The range is at least 1 even for an empty list. A page is one line less than the window shows,
  // so with 10 visible lines it moves by 9 and one line stays for orientation.
  m_pScroll->SetScrollbar(m_nTop, VisibleLines(), std::max(GetCount(), 1), std::max(VisibleLines() - 1, 1));
}

void CMoveListBox::OnResize(wxSizeEvent& event) {
  event.Skip();
  const wxSize size = GetClientSize();
  const int bar = m_pScroll->GetBestSize().GetWidth();
  // A scroll bar shorter than its arrows makes the toolkit complain.
  const int bar_height = m_pScroll->GetBestSize().GetHeight();
  m_pScroll->Show(size.GetHeight() >= bar_height);
  m_pScroll->SetSize(size.GetWidth() - bar, 0, bar, std::max(size.GetHeight(), bar_height));
  // The list is sized after the lines came (a file from the command line,
  // a new window size): the current line stays in view.
  SetTopIndex(m_nTop);
  ScrollToSelection();
  // Needed even after the two calls above: both can return early when the top line stays the same,
  // yet the thumb size depends on the new height.
  UpdateScrollBar();
  Refresh(false);
}

void CMoveListBox::OnScroll(wxScrollEvent& event) { SetTopIndex(event.GetPosition()); }

void CMoveListBox::OnWheel(wxMouseEvent& event) {
  const int steps = event.GetWheelRotation() / std::max(event.GetWheelDelta(), 1);
  // Three lines per wheel step; a positive rotation, away from the user, moves towards the start
  // of the list.
  SetTopIndex(m_nTop - steps * 3);
}

void CMoveListBox::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const int32_t line = LineAt(event.GetY());
  // A click on empty space or on the line already selected does not reach the game.
  if (line < 0 || line == m_nSelected) return;
  // Must be set before the owner is called, because OnSelChange reads the chosen line back from
  // the list and may then replace it.
  m_nSelected = line;
  Refresh(false);
  m_owner.OnSelChange();
}

void CMoveListBox::OnKeyDown(wxKeyEvent& event) { m_owner.OnListKey(event); }

// Prefers the game's backdrop and loads the list's own only when that one is absent. The pointer
// is borrowed; null means neither is available, and the background is then filled with white.
const CDibBitmap* CMoveListBox::Backdrop() {
  if (CGameController* game = m_owner.Game(); game != nullptr && game->Backdrop().IsLoaded()) return &game->Backdrop();
  if (!m_ownBackdrop.IsLoaded()) {
    try {
      m_ownBackdrop.LoadFromResource(IDB_BACKDROP);
    } catch (const ResourceError&) {
      return nullptr;
    }
  }
  return &m_ownBackdrop;
}

void CMoveListBox::EraseBackground(Canvas8& picture, int width, int height) {
  const CDibBitmap* tile = Backdrop();
  if (tile == nullptr || tile->Width() <= 0 || tile->Height() <= 0) {
    picture.fill(picture.nearest_index(255, 255, 255));
    return;
  }
  // The tile's colour table becomes the picture's, so this must come before DrawItem looks up its
  // nearest black and white.
  picture.colours() = tile->Picture().colours();
  // The tiles move up with the lines, so the backdrop scrolls with them.
  const int32_t tw = tile->Width(), th = tile->Height();
  const int32_t shift = static_cast<int32_t>((int64_t{m_nTop} * MeasureItem()) % th);
  for (int32_t y = -shift; y < height; y += th)
    for (int32_t x = 0; x < width; x += tw)
      stretch_copy(picture, tile->Picture(), {0, 0, tw, th}, {x, y, x + tw, y + th});
}

void CMoveListBox::DrawItem(Canvas8& picture, int32_t line, const PixelRect& item, bool selected) {
  const int32_t d = MoveLineIndent(GetClientSize().GetWidth());
  const platform::TextFont font;
  const PaletteEntry text_colour = selected ? kSelectedText : SystemColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  int32_t w = 0, h = 0;
  // The width of this sample is the column step for the whole list, so the columns line up
  // whatever the digits. With d = 4 and w = 30, the number starts at 4, the disc at 34 and the
  // move text at 64.
  platform::MeasureText8("999: ", font, w, h);
  // The header is centred and has neither number nor disc.
  if (line == 0) {
    platform::DrawText8(picture, item, m_lines.Shown(0), font, text_colour, platform::kTextCenter | platform::kTextVCenter);
    return;
  }
  const std::string number = std::to_string(line) + ":";
  platform::DrawText8(picture, {item.left + d, item.top, item.right, item.bottom}, number, font, text_colour,
                      platform::kTextVCenter);
  platform::DrawText8(picture, {item.left + d + 2 * w, item.top, item.right, item.bottom}, m_lines.Shown(line), font,
                      text_colour, platform::kTextVCenter);
  CGameController* game = m_owner.Game();
  const int32_t first_side = game != nullptr ? game->Settings().m_nFirstSide : 1;
  const uint8_t black = picture.nearest_index(0, 0, 0), white = picture.nearest_index(255, 255, 255);
  const bool black_disc = MoveLineDiscColour(line, first_side) == 1;
  // One pixel less than the line height at most; with the box starting one pixel down, the disc
  // stays inside its line.
  const int32_t disc = std::min(h, MeasureItem() - 1);
  const PixelRect box{item.left + d + w, item.top + 1, item.left + d + w + disc, item.top + 1 + disc};
  platform::DrawEllipse8(picture, box, black_disc ? white : black, black_disc ? black : white);
}

// The background goes first because it wipes the whole picture and sets its colours. Lines are
// then drawn from the top one until the list or the window ends, leaving out the strip under the
// scroll bar.
void CMoveListBox::Compose(int width, int height) {
  Canvas8& picture = Picture();
  if (width <= 0 || height <= 0) return;
  if (picture.width() != width || picture.height() != height) picture.resize(width, height);
  EraseBackground(picture, width, height);
  const int32_t list_width = width - m_pScroll->GetSize().GetWidth();
  for (int32_t line = m_nTop; line < GetCount(); ++line) {
    const int32_t top = (line - m_nTop) * MeasureItem();
    if (top >= height) break;
    DrawItem(picture, line, {0, top, list_width, top + MeasureItem()}, line == m_nSelected);
  }
}

// ---- the pane ----------------------------------------------------------------

CMoveList::CMoveList(CMainFrame& frame, wxWindow* parent)
    : wxPanel(),
      m_frame(frame),
      m_nBackground(0),
      m_gameClock([this] { OnTimer(IDT_GAME_CLOCK); }),
      m_countDown([this] { OnTimer(IDT_COUNTDOWN); }) {
  // The children paint the whole pane between them.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Created in a second step so that the background style is already set when the window comes
  // into being.
  wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(160, 300), wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  // Packed with red in the lowest byte: red 1, green 2, blue 3 give 0x030201.
  m_nBackground = static_cast<uint32_t>(face.Red()) | static_cast<uint32_t>(face.Green()) << 8 |
                  static_cast<uint32_t>(face.Blue()) << 16;
  s_pCurrent = this;
}

// Both timers call back into this object, so they are stopped before its members go.
CMoveList::~CMoveList() {
  m_gameClock.Stop();
  m_countDown.Stop();
  if (s_pCurrent == this) s_pCurrent = nullptr;
}

CGameController* CMoveList::Game() const {
  const MainFrameServices& services = m_frame.Services();
  return services.game ? services.game() : nullptr;
}

bool CMoveList::Create() {
  m_pTitle = new CPictureBox(this, IDC_TITLE_PICTURE);
  m_pTitle->SetBitmap(IDB_TITLE);
  m_pHidden = new wxWindow(this, IDC_HIDDEN_PICTURE);
  m_pHidden->Hide();
  m_pHidden->Disable();
  m_pSeparator1 = new wxWindow(this, IDC_SEPARATOR_1);
  m_pSeparator2 = new wxWindow(this, IDC_SEPARATOR_2);
  m_pList = new CMoveListBox(*this, this, IDC_MOVE_LIST);
  m_pSide = new CPictureBox(this, IDC_SIDE_PICTURE);
  m_pPlayer = new CPictureBox(this, IDC_PLAYER_PICTURE);
  // The two pictures stay hidden until a paint finds a game and knows whose turn it is.
  m_pSide->Hide();
  m_pPlayer->Hide();
  Bind(wxEVT_SIZE, &CMoveList::OnSize, this);
  Bind(wxEVT_PAINT, &CMoveList::OnPaint, this);
  // From here LayoutControls may use the child pointers; before this it returns at once.
  m_bCreated = true;
  m_pList->Lines().Reset(std::string(res::String(IDS_MOVES_HEADER)));
  m_pList->SetRedraw(true);
  if (!m_gameClock.IsRunning()) m_gameClock.Start(kGameClockMs);
  const wxSize size = GetClientSize();
  // The size handler was bound only just now, so the size the pane already has is applied by hand.
  LayoutControls(size.GetWidth(), size.GetHeight());
  return true;
}

// The leading :: picks the free function of the same name; without it the name would resolve to
// this method. The move number is not used.
bool CMoveList::FormatMoveText(int32_t, const engine_move_record* record, std::string& out) {
  out = ::FormatMoveText(record, std::string(res::String(IDS_PASS)));
  return true;
}

int32_t CMoveList::CurrentLine() {
  CGameController* game = Game();
  return game != nullptr ? game->CurrentMoveNumber() - 1 : 0;
}

// m = 0 stands for the current line. The text is the move, a line break and the time used; a null
// record leaves the time out but keeps the break. Selecting the new line also scrolls it into
// view.
bool CMoveList::AppendMoveLine(const engine_move_record* record, TimeSeconds time_used, int32_t m) {
  if (m == 0) m = CurrentLine();
  std::string text;
  FormatMoveText(m, record, text);
  text += '\n';
  if (record != nullptr) text += FormatMoveTime(time_used);
  const int32_t line = m_pList->Lines().Append(m, text);
  m_pList->SetCurSel(line);
  return true;
}

bool CMoveList::ResetList() {
  // Redrawing is off until the lines, the selection and the top line agree again; Update then
  // paints the result at once instead of waiting for the event loop.
  m_pList->SetRedraw(false);
  m_pList->Lines().Reset(std::string(res::String(IDS_MOVES_HEADER)));
  m_pList->SetCurSel(-1);
  m_pList->SetTopIndex(0);
  m_pList->SetRedraw(true);
  m_pList->Update();
  return true;
}

bool CMoveList::SetBackgroundColour(uint32_t colour) {
  m_nBackground = colour & 0xFFFFFF;
  return true;
}

// Uses the halves from the last layout, so LayoutControls must have run. Side 1 gets the black
// picture, any other value the white one.
void CMoveList::ShowPlayerPictures(bool computer, int32_t side) {
  m_pPlayer->SetBitmap(computer ? IDB_PLAYER_COMPUTER : IDB_PLAYER_HUMAN);
  m_pPlayer->SetSize(ToWx(m_layout.player_half));
  m_pPlayer->Show();
  m_pPlayer->Refresh(false);
  m_pSide->SetBitmap(side == 1 ? IDB_SIDE_BLACK : IDB_SIDE_WHITE);
  m_pSide->SetSize(ToWx(m_layout.side_half));
  m_pSide->Show();
  m_pSide->Refresh(false);
}

void CMoveList::PutSelectionBack() { m_pList->SetCurSel(CurrentLine()); }

void CMoveList::OnSelChange() {
  CGameController* game = Game();
  if (game == nullptr) return;
  const int32_t chosen = m_pList->GetCurSel();
  const MainFrameServices& services = m_frame.Services();
  LineChoiceState state;
  state.game_flags = game->Settings().m_nGameFlags;
  state.hint_active = services.hint_active && services.hint_active();
  state.clock_state = game->Settings().m_nClockState;
  state.engine_phase = m_frame.EnginePhase();
  state.side_to_move = game->GetSideToMove();
  state.side_is_computer = game->IsComputer(state.side_to_move);
  state.local_side = services.local_side ? services.local_side() : 0;
  // The decision is made from the collected state alone; the game has not been changed up to here.
  switch (DecideLineChoice(state)) {
    case LineChoice::Nothing: return;
    case LineChoice::PutBack: PutSelectionBack(); return;
    case LineChoice::SendGoTo:
      if (services.send_go_to_move) services.send_go_to_move(chosen + 1);
      [[fallthrough]];
    case LineChoice::GoTo: game->GoToMove(chosen + 1); return;
  }
}

// A click gives the list the focus, so its keys are handed over here to keep the board's keyboard
// control working.
void CMoveList::OnListKey(wxKeyEvent& event) {
  const MainFrameServices& services = m_frame.Services();
  if (services.view_key) services.view_key(event);
}

void CMoveList::SetClockTimer(uint32_t id, uint32_t ms) {
  if (id == IDT_GAME_CLOCK) m_gameClock.Start(ms);
  else if (id == IDT_COUNTDOWN) m_countDown.Start(ms);
}

void CMoveList::KillClockTimer(uint32_t id) {
  if (id == IDT_GAME_CLOCK) m_gameClock.Stop();
  else if (id == IDT_COUNTDOWN) m_countDown.Stop();
}

bool CMoveList::IsClockTimerRunning(uint32_t id) const {
  if (id == IDT_GAME_CLOCK) return m_gameClock.IsRunning();
  if (id == IDT_COUNTDOWN) return m_countDown.IsRunning();
  return false;
}

void CMoveList::OnTimer(uint32_t id) {
  if (id != IDT_GAME_CLOCK && id != IDT_COUNTDOWN) return;
  CGameController* game = Game();
  if (game == nullptr) return;
  // Time does not run behind the splash.
  if (CSplashWnd::Window() != nullptr) game->Clock().StartMoveNow();
  // While the count-down runs, its own ticks do the measuring and the checks, so the one-second
  // tick steps aside.
  if (id == IDT_GAME_CLOCK && m_countDown.IsRunning()) return;
  // Measured before the time checks, so that they work with the current elapsed time.
  if (game->IsMoveTimeMeasured()) game->Clock().Measure();
  // The time checks of a timed game; they start and stop the count-down.
  game->OnClockTimer(id);
}

void CMoveList::OnPaint(wxPaintEvent&) {
  // Made even when there is no game: a paint handler must create its paint DC, or some platforms
  // keep sending paint events.
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  CGameController* game = Game();
  if (game == nullptr) return;
  if (CSplashWnd::Window() != nullptr) game->Clock().StartMoveNow();
  const int32_t side = game->GetSideToMove();
  const bool computer = game->IsComputer(side);
  // Windows shown from inside a paint miss their own first paint under
  // GTK (the pictures stayed blank): they are shown once this paint is done.
  const bool wanted_shown = m_pSide->IsShown() && m_pPlayer->IsShown() &&
                            m_pSide->BitmapId() == (side == 1 ? IDB_SIDE_BLACK : IDB_SIDE_WHITE) &&
                            m_pPlayer->BitmapId() == (computer ? IDB_PLAYER_COMPUTER : IDB_PLAYER_HUMAN);
  // The values are captured by copy, as the call runs after this handler has returned.
  if (!wanted_shown) CallAfter([this, computer, side] { ShowPlayerPictures(computer, side); });
  if (game->Settings().m_nClockState == CLOCK_RUNNING || game->Settings().m_nClockState == CLOCK_STOPPED) {
    // Compared first, since SetCurSel asks for a repaint even when the line stays the same.
    if (m_pList->GetCurSel() != CurrentLine()) m_pList->SetCurSel(CurrentLine());
    if (!game->IsClockRunning()) game->Clock().StartMoveNow();
  }
}

void CMoveList::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize size = GetClientSize();
  LayoutControls(size.GetWidth(), size.GetHeight());
}

void CMoveList::LayoutControls(int32_t width, int32_t height) {
  if (!m_bCreated) return;
  // The layout depends on the main window's width as well as the pane's own size. It is kept
  // because ShowPlayerPictures places its pictures from it later.
  m_layout = ComputeMoveListLayout(width, height, m_frame.WindowRect().Width());
  m_pHidden->SetSize(ToWx(m_layout.bottom));
  m_pSeparator2->SetSize(ToWx(m_layout.separator2));
  m_pTitle->SetSize(ToWx(m_layout.title));
  m_pSeparator1->SetSize(ToWx(m_layout.separator1));
  m_pList->SetSize(ToWx(m_layout.list));
  m_pSide->SetSize(ToWx(m_layout.side_half));
  m_pPlayer->SetSize(ToWx(m_layout.player_half));
  Refresh(false);
}

// Without a game, or for a side other than 1 or 2, the default input is returned; the check also
// guards the arrays, which are indexed by side - 1.
ClockReadoutInput CMoveList::ReadoutInput(int32_t side) {
  ClockReadoutInput in;
  CGameController* game = Game();
  if (game == nullptr || (side != 1 && side != 2)) return in;
  in.lost_on_time = (game->Settings().m_nGameFlags & GF_STOPPED) != 0;
  in.main_time = game->Settings().m_mainTime[side - 1];
  in.count_down = game->Settings().m_countDownTime[side - 1];
  in.used = game->UsedTime(side);
  in.elapsed = game->Clock().m_spanElapsed;
  return in;
}

int64_t CMoveList::MainTimeReadout(int32_t side) { return ClockReadoutMain(ReadoutInput(side)); }
int64_t CMoveList::CountDownReadout(int32_t side) { return ClockReadoutCountDown(ReadoutInput(side)); }
