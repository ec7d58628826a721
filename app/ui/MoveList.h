// The move-list pane, left of the board view: the title picture, the list
// of moves (one line per move; choosing a line goes to that move) and the
// pictures of the side to move. It owns the game clock's window timers:
// the one-second tick and the half-second tick of the count-down.
#pragma once

#include <wx/panel.h>
#include <wx/scrolbar.h>

#include <cstdint>
#include <string>

#include "app/core/DibBitmap.h"
#include "app/core/FrameRules.h"
#include "app/core/GameController.h"
#include "platform/core/host_hooks.h"
#include "platform/wx/canvas_window.h"

class CMainFrame;
class CMoveList;

// A picture stretched over its window.
class CPictureBox : public platform::CanvasWindow {
 public:
  CPictureBox(wxWindow* parent, int id);
  // The bitmap of resource id; false when it cannot be loaded (the box
  // then shows its background).
  bool SetBitmap(uint32_t id);
  uint32_t BitmapId() const { return m_nBitmapId; }

 private:
  void Compose(int width, int height);
  CDibBitmap m_bitmap;
  uint32_t m_nBitmapId = 0;
};

// The owner-drawn list: lines drawn on the 8-bit canvas over the backdrop
// tile, which scrolls with the lines.
class CMoveListBox : public platform::CanvasWindow {
 public:
  CMoveListBox(CMoveList& owner, wxWindow* parent, int id);

  MoveListLines& Lines() { return m_lines; }
  const MoveListLines& Lines() const { return m_lines; }
  int32_t GetCount() const { return m_lines.Count(); }
  int32_t GetCurSel() const { return m_nSelected; }
  // Selects a line from code: no selection notice; the line is scrolled
  // into view.
  void SetCurSel(int32_t line);
  int32_t GetTopIndex() const { return m_nTop; }
  void SetTopIndex(int32_t top);
  // While off, changes are not shown; switching it on repaints.
  void SetRedraw(bool redraw);
  static int32_t MeasureItem() { return kMoveLineHeight; }
  // Lines that fit.
  int32_t VisibleLines() const;
  // The line under a point of the window, or -1.
  int32_t LineAt(int32_t y) const;

 private:
  void Compose(int width, int height);
  void EraseBackground(Canvas8& picture, int width, int height);
  void DrawItem(Canvas8& picture, int32_t line, const PixelRect& item, bool selected);
  void OnLeftDown(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnResize(wxSizeEvent& event);
  void UpdateScrollBar();
  // The selected line scrolled into view.
  void ScrollToSelection();
  const CDibBitmap* Backdrop();

  CMoveList& m_owner;
  MoveListLines m_lines;
  int32_t m_nSelected = -1;
  int32_t m_nTop = 0;
  bool m_bRedraw = true;
  wxScrollBar* m_pScroll;
  CDibBitmap m_ownBackdrop;  // when the game has none loaded
};

class CMoveList : public wxPanel {
 public:
  CMoveList(CMainFrame& frame, wxWindow* parent);
  ~CMoveList() override;

  // The pane of the program (null when none exists).
  static CMoveList* Current() { return s_pCurrent; }

  using wxPanel::Create;
  // Makes the controls, adds the header and starts the one-second tick.
  bool Create();
  bool AppendMoveLine(const engine_move_record* record, TimeSeconds time_used, int32_t move_number);
  static bool FormatMoveText(int32_t line, const engine_move_record* record, std::string& out);
  bool ResetList();
  using wxPanel::SetBackgroundColour;
  // A colour word 0x00BBGGRR.
  bool SetBackgroundColour(uint32_t colour);
  void ShowPlayerPictures(bool computer, int32_t side);
  // The user chose the list's selected line.
  void OnSelChange();
  void OnTimer(uint32_t id);
  // The controller's timers.
  void SetClockTimer(uint32_t id, uint32_t ms);
  void KillClockTimer(uint32_t id);
  bool IsClockTimerRunning(uint32_t id) const;
  // A key in the list goes to the board view.
  void OnListKey(wxKeyEvent& event);
  // The clock read-outs of a side; nothing shows them yet: a clock drawn
  // in the pane would read them.
  int64_t MainTimeReadout(int32_t side);
  int64_t CountDownReadout(int32_t side);

  CMoveListBox* ListBox() const { return m_pList; }
  CPictureBox* SidePicture() const { return m_pSide; }
  CPictureBox* PlayerPicture() const { return m_pPlayer; }
  CPictureBox* TitlePicture() const { return m_pTitle; }
  uint32_t BackgroundColour() const { return m_nBackground; }
  CGameController* Game() const;
  // The line of the current move.
  int32_t CurrentLine();

 private:
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void LayoutControls(int32_t width, int32_t height);
  void PutSelectionBack();
  ClockReadoutInput ReadoutInput(int32_t side);

  CMainFrame& m_frame;
  uint32_t m_nBackground;       // the brush colour; no painting uses it
  platform::HostTimer m_gameClock;          // IDT_GAME_CLOCK
  platform::HostTimer m_countDown;          // IDT_COUNTDOWN
  bool m_bCreated = false;
  CMoveListBox* m_pList = nullptr;
  CPictureBox* m_pTitle = nullptr;
  wxWindow* m_pHidden = nullptr;      // control 1066
  wxWindow* m_pSeparator1 = nullptr;  // below the title
  wxWindow* m_pSeparator2 = nullptr;  // above the pictures
  CPictureBox* m_pSide = nullptr;     // black or white to move
  CPictureBox* m_pPlayer = nullptr;   // human or computer
  MoveListLayout m_layout;

  static CMoveList* s_pCurrent;
};
