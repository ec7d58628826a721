// Windows the program carries complete but never opens: the comment pane
// of the current move, the customised file dialog, the players dialog with
// its time-control dialog, the small logo view and a plain dialog. The
// layouts are ours; the controls carry the ids their handlers know.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/DibBitmap.h"
#include "app/core/pane_rules.h"
#include "platform/core/command.h"
#include "platform/wx/file_dialog.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;

// Commands 57609 and 57607 and keys reach the board view: it becomes the
// active pane first.
void ForwardCommandToBoardView(uint32_t command);
void PostKeyToBoardView(const wxKeyEvent& event);

// A multi-line edit of the comment of the move shown.
class CComment : public wxTextCtrl, public platform::CommandTarget {
 public:
  explicit CComment(wxWindow* parent);
  ~CComment() override;
  // The style the pane is made with.
  static long PreCreateWindow();
  // Text in the document's text colour, the edit's ground in its
  // background colour.
  void ApplyColours();
  void DeleteContents() { m_strPending.clear(); }
  // The comment for the move still to be played.
  const std::string& PendingComment() const { return m_strPending; }

 private:
  void OnUpdate();
  std::string m_strPending;
};

// The file dialog of Load and Save with the program's file types: the
// last type is dropped, and a change of type renames (save) or empties
// (open) the file name.
class CCustomFileDialog : public platform::FileDialog {
 public:
  CCustomFileDialog(bool open, wxWindow* parent, const std::string& name, const std::string& wildcard,
                    const std::string& folder = {});

 protected:
  void OnInitDialog() override;
  void OnTypeChange() override;
};

struct PlayersValues {
  int32_t flags = 0;  // bit 0 network radio, bits 1 and 4 no-handicap radio
  std::string blackName;
  int32_t handicap = 0;
  std::string whiteName;
  int32_t komi = -1;
  int32_t blackLevel = 0, whiteLevel = 0;
  int32_t check = 0;        // check box 125
  int32_t firstPlayer = 0;  // 0, 1, 2: radio 278, 277, 276
  int32_t blackType = 0, whiteType = 1;  // 0 human, 1 computer
  TimeControlSeconds times;
  std::string strings[5];
  bool operator==(const PlayersValues&) const = default;
};

class CTimeControlDialog : public wxDialog {
 public:
  explicit CTimeControlDialog(wxWindow* parent);
  TimeControlIndexes m_indexes;  // each -1 until set
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void UpdateCountdownLists();
  wxChoice* m_lists[4] = {};  // 1062..1065
};

class CPlayersDialog : public wxDialog {
 public:
  // doc_flags 0x4: network play is available; game_flags 0x1: a network game.
  CPlayersDialog(wxWindow* parent, int32_t doc_flags, int32_t game_flags);
  PlayersValues m_values;  // what the caller set, replaced on OK

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;
  // The time-control dialog's answer, in place of its window (tests).
  std::function<bool(CTimeControlDialog&)> m_runTimeControl;

 private:
  bool Selected(int id) const;
  void Select(int id);
  void EnableId(int id, bool on);
  void ShowColour(int colour, bool computer);
  void OnNetworkRadio(bool network);
  void OnHumanRadio(int colour);
  void OnComputerRadio(int colour);
  void OnHandicap();
  void OnName(int id);
  void OnTimeControl();
  void UpdateLevelLists();

  int32_t m_nDocFlags, m_nGameFlags;
  PlayersValues m_work;
};

// The logo in the middle of a black ground.
class CSmallLogoWindow : public wxWindow, public platform::CommandTarget {
 public:
  explicit CSmallLogoWindow(wxWindow* parent);
  ~CSmallLogoWindow() override;
  bool HasLogo() const { return m_logo.IsLoaded(); }

 private:
  void OnDraw(wxDC& dc);
  CDibBitmap m_logo;
};

// The plain dialog of template 107.
class CTemplate107Dialog : public wxDialog {
 public:
  explicit CTemplate107Dialog(wxWindow* parent);
};
