// The program's own dialogs: New Game, New Game Options, Game Settings,
// About and the notice shown while the engine starts.
//
// The caller fills a dialog's values, runs ShowModal and reads the values
// back after wxID_OK; after wxID_CANCEL the values are those it set.
#pragma once

#include <wx/dialog.h>

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/ZentarDoc.h"
#include "app/core/dialog_values.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticBox;

class CNewGameDialog : public wxDialog {
 public:
  explicit CNewGameDialog(wxWindow* parent);

  void SetLevel(int32_t v) { m_values.level = v; }
  void SetBlackPlayer(int32_t v) { m_values.blackPlayer = v; }
  void SetWhitePlayer(int32_t v) { m_values.whitePlayer = v; }
  void SetKomiIndex(int32_t v) { m_values.komiIndex = v; }
  void SetHandicapIndex(int32_t v) { m_values.handicapIndex = v; }
  void SetBoardSizeIndex(int32_t v) { m_values.boardSizeIndex = v; }
  int32_t GetLevel() const { return m_values.level; }
  int32_t GetBlackPlayer() const { return m_values.blackPlayer; }
  int32_t GetWhitePlayer() const { return m_values.whitePlayer; }
  int32_t GetKomiIndex() const { return m_values.komiIndex; }
  int32_t GetHandicapIndex() const { return m_values.handicapIndex; }
  int32_t GetBoardSizeIndex() const { return m_values.boardSizeIndex; }
  const NewGameValues& Values() const { return m_values; }

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  void ReadControls();
  void WriteControls();
  void OnPlayerList(PlayerListEvent event);
  void OnOptions();

  NewGameValues m_values;  // what the caller set, replaced on OK
  NewGameValues m_work;    // what the controls show while the dialog runs
  bool m_levelShownUnset = false;  // a group always shows one button on; unset stays unset until clicked
  wxComboBox* m_black = nullptr;
  wxComboBox* m_white = nullptr;
  wxStaticBox* m_levelGroup = nullptr;
  wxRadioButton* m_levels[5] = {};
};

class CNewGameOptionsDialog : public wxDialog {
 public:
  explicit CNewGameOptionsDialog(wxWindow* parent);

  void SetBoardSizeIndex(int32_t v) { m_boardSize = v; }
  void SetHandicapIndex(int32_t v) { m_handicap = v; }
  void SetKomiIndex(int32_t v) { m_komi = v; }
  int32_t GetBoardSizeIndex() const { return m_boardSize; }
  int32_t GetHandicapIndex() const { return m_handicap; }
  int32_t GetKomiIndex() const { return m_komi; }

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  int32_t m_boardSize = -1, m_handicap = -1, m_komi = -1;
  wxChoice* m_boardSizeList = nullptr;
  wxChoice* m_handicapList = nullptr;
  wxChoice* m_komiList = nullptr;
};

class CGameSettingsDialog : public wxDialog {
 public:
  explicit CGameSettingsDialog(wxWindow* parent);

  // MoveNumbering: 0 none, 1 last, 2 all (the radio buttons' order).
  void SetMoveNumbering(int32_t v) { m_numbering = v; }
  int32_t GetMoveNumbering() const { return m_numbering; }

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  int32_t m_numbering = -1;
  bool m_shownUnset = false;
  wxRadioButton* m_buttons[3] = {};
};

class CAboutDialog : public wxDialog {
 public:
  explicit CAboutDialog(wxWindow* parent);
  // The address that button 1110 shows and opens.
  static const char* WebAddress();

 private:
  void OnLink();
};

// Runs the About box modally (the About command).
void ShowAboutBox(wxWindow* parent);

// Modeless notice over the (disabled) main window while the engine starts.
class CInitEngineDialog : public wxDialog {
 public:
  explicit CInitEngineDialog(wxWindow* parent);
  // Enables the parent window, when there is one, and destroys the dialog.
  void Close();

 private:
  bool m_bPainted = false;  // its first paint has come
};

// The display page of the options sheet: coordinates, the move list's
// clock, last-move flash, stone sound, move numbering and the three pane
// colours. Controls carry the numbers of the commands they stand for.
class CBackdrop : public wxPanel {
 public:
  static constexpr int kTextColourButton = 1035, kHiTextColourButton = 1036, kBackgroundColourButton = 1037;

  CBackdrop(wxWindow* parent, const DisplayOptions& values);

  // Controls from the values; true.
  bool OnSetActive();
  // The values from the controls.
  const DisplayOptions& Values();
  // A click since the page was last applied.
  bool IsModified() const { return m_bModified; }
  void SetModified(bool modified);
  // Called when the page becomes modified (the sheet's Apply button).
  std::function<void()> m_onModified;

  // Chooses a colour starting from a 0x00BBGGRR one; nothing on cancel.
  // Tests replace the desktop's colour dialog here.
  using ColourChooser = std::function<std::optional<uint32_t>(wxWindow* parent, uint32_t current)>;
  static void SetColourChooser(ColourChooser chooser);  // empty: the desktop's

 private:
  void OnColourButton(int id);

  DisplayOptions m_values;
  bool m_bModified = false;
  wxCheckBox* m_coordinates = nullptr;
  wxCheckBox* m_digitalClock = nullptr;
  wxCheckBox* m_flash = nullptr;
  wxCheckBox* m_sound = nullptr;
  wxRadioButton* m_numbers[3] = {};  // last 1047, none 1048, all 1049
};

// The "Options" sheet with its one page. Apply and OK apply the page; OK
// closes only when applying succeeded.
class COptionsSheet : public wxDialog {
 public:
  COptionsSheet(wxWindow* parent, const DisplayOptions& values,
                std::function<bool(const DisplayOptions&)> apply);
  CBackdrop* Page() const { return m_page; }
  // What Apply and OK do: true when the page was applied.
  bool Apply();

 private:
  CBackdrop* m_page = nullptr;
  wxButton* m_apply = nullptr;
  std::function<bool(const DisplayOptions&)> m_applyFn;
};
