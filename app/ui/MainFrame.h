// The main window: menu, main toolbar (128) and the hidden set-up toolbar
// (187), status panes, and a fixed splitter with the move list on the left
// and the board view on the right. It snaps to 640 x 480, 800 x 600 or
// 1024 x 768, keeps its placement and bar state in the settings and asks
// before quitting.
#pragma once

#include <wx/splitter.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/FrameRules.h"
#include "platform/core/host_hooks.h"
#include "platform/wx/frame.h"

class CGameController;
class CMoveList;
class wxGauge;

// What the frame needs from the rest of the program; any may be empty.
struct MainFrameServices {
  std::function<CGameController*()> game;
  // A hint is being computed (DocFlags 0x200).
  std::function<bool()> hint_active;
  // The program became active (true) or inactive: music resumes or pauses.
  std::function<void(bool active)> activated;
  // A streamed music track ended (slot).
  std::function<void(intptr_t slot)> restart_music;
  // The board view, made as the splitter's right pane.
  std::function<wxWindow*(wxWindow* parent)> make_view;
  // The move list's keys go to the board view.
  std::function<void(wxKeyEvent&)> view_key;
  // The move list chose a line in a network game: tell the peer.
  std::function<void(int32_t move)> send_go_to_move;
  // ENGINE_CMD_GET_PHASE through the document's engine (the real engine
  // when empty).
  std::function<int32_t()> engine_phase;
  // The local colour of a network game.
  std::function<int32_t()> local_side;
  // The document's question before a modified game goes ("Save changes
  // to ...?"): false when the game is to stay (Cancel, or a save that did
  // not happen).
  std::function<bool()> save_modified;
};

// Posted by the sound layer when a streamed track ends (slot in wparam).
inline constexpr uint32_t WM_MUSIC_STREAM_END = 0x463;

// A splitter whose bar between the panes can neither be dragged nor shows
// a sizing cursor.
class CFixedSplitterWnd : public wxSplitterWindow {
 public:
  explicit CFixedSplitterWnd(wxWindow* parent);
  // Column 0's ideal and minimum width; the layout follows at once.
  void SetColumnWidth(int32_t width);
  int32_t ColumnWidth() const { return GetSashPosition(); }
};

// The main toolbar: toolbar resource 128 on the main bar's window id.
class CMainToolBar {
 public:
  // False when the toolbar resource cannot be loaded.
  static bool Create(platform::Frame& frame);
};

class CMainFrame : public platform::Frame {
 public:
  // Creates the frame, its bars and its client (OnCreate, OnCreateClient);
  // null when any of them fails. The frame starts hidden.
  static CMainFrame* Create(MainFrameServices services);
  ~CMainFrame() override;

  // The frame's style: no maximize box.
  static long PreCreateWindow(long style);

  // The session is ending: closes as the close box does, but asks only
  // the document's save question (Cancel keeps the program running).
  void EndSession();

  bool RedrawMenuBar(bool flag);
  bool EnableTopMenus(bool enable) { return Frame::EnableTopMenus(enable, 3); }
  bool SaveWindowPlacement();
  bool LoadWindowPlacement();
  // A progress bar over the first status pane, range 0..50, stepped 50
  // times 50 ms apart; each_step (for a test) sees it after every step.
  void ShowProgressDemo(const std::function<void(const wxGauge&)>& each_step = {});
  // Puts a new window made by make into the splitter pane (row 0, column);
  // false when there is no such pane.
  bool ReplaceView(int row, int column, const std::function<wxWindow*(wxWindow*)>& make);
  // Answers the frame query of other windows.
  int32_t QueryFrame() const { return 1; }

  // The window rectangle as last placed or sized; other parts size their
  // pictures by its width.
  const FrameRect& WindowRect() const { return m_rectFrame; }
  int32_t SizeClass() const { return FrameSizeClass(m_rectFrame.Width()); }

  // The snap for a drag of edge, applied to the window (the toolkit has no
  // hook during the drag, so this runs once a size change has settled).
  void SnapToSize(int32_t edge);

  CFixedSplitterWnd* Splitter() const { return m_wndSplitter; }
  CMoveList* MoveList() const { return m_pMoveList; }
  wxWindow* BoardView() const { return m_pView; }
  const MainFrameServices& Services() const { return m_services; }
  MainFrameServices& Services() { return m_services; }
  int32_t EnginePhase() const;

 private:
  explicit CMainFrame(MainFrameServices services);
  bool OnCreate();
  bool OnCreateClient();

  void OnClose(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnSettleTimer();
  // A maximise (the desktop offers one whatever the frame asks) is undone,
  // and the frame takes the nearest of its sizes, centred on the screen.
  void LeaveMaximised();
  void CentreAtNearestSize();
  void ApplyWantedRect();
  static constexpr int32_t kWantedTries = 5;
  void OnMusicStreamEnd(intptr_t slot);
  void ReadFrameRect();
  int32_t AllowedHeight() const;

  MainFrameServices m_services;
  platform::HostTimer m_frameTimer;   // 1500 ms, no work: keeps messages coming
  platform::HostTimer m_settleTimer;  // a size change has ended when this fires
  CFixedSplitterWnd* m_wndSplitter = nullptr;
  CMoveList* m_pMoveList = nullptr;
  wxWindow* m_pView = nullptr;
  FrameRect m_rectFrame;          // window rectangle in screen pixels
  FrameRect m_rectSettled;        // the rectangle the last snap saw
  int32_t m_nAllowedHeight = 0;   // tallest window allowed, recomputed at each snap
  bool m_bSnapping = false;       // our own resize is under way
  bool m_bUnmaximising = false;   // a maximise is being undone
  // The centred rectangle a maximise is undone to, until the window shows
  // it: the manager's restore can come after our size and undo it.
  FrameRect m_rectWanted;
  int32_t m_nWantedTries = 0;     // resizes to it still allowed
  bool m_bSessionEnding = false;  // the close comes from the session's end
  bool m_bAsking = false;         // a close is asking its questions
};
