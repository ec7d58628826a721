// The Sound Settings dialog: the background music track and its volume,
// the stone click's volume and its switch. Every change takes effect at
// once through the sound manager, which puts the old settings back unless
// the dialog ends with OK.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class CSoundManager;
class wxCheckBox;
class wxListBox;
class wxSlider;
class wxStaticText;

inline constexpr int IDD_SOUND_SETTINGS_DIALOG = 356;
enum : int {
  IDC_MUSIC_LIST = 1019,
  IDC_MUSIC_VOLUME = 1022,
  IDC_STONE_VOLUME = 1023,
  IDC_STONE_ON = 1026,
  IDC_STONE_VOLUME_TEXT = 1111,
  IDC_MUSIC_VOLUME_TEXT = 1112,
};

class CSoundSettingsDialog : public wxDialog {
 public:
  CSoundSettingsDialog(wxWindow* parent, CSoundManager& sound);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // What the list box shows for a music list.
  static std::vector<std::string> ListTexts(const std::vector<std::string>& music);

  // The control handlers (events reach them; tests call them too).
  void OnStoneOn();
  void OnStoneSlider();
  void OnMusicSlider();
  void OnMusicSelect();

  wxListBox* MusicList() const { return m_list; }
  wxSlider* MusicSlider() const { return m_musicSlider; }
  wxSlider* StoneSlider() const { return m_stoneSlider; }
  wxCheckBox* StoneCheck() const { return m_stoneCheck; }
  wxStaticText* MusicText() const { return m_musicText; }
  wxStaticText* StoneText() const { return m_stoneText; }

 private:
  void FillMusicList();
  void EnableMusicSlider();

  CSoundManager& m_sound;
  wxListBox* m_list = nullptr;
  wxStaticText* m_musicText = nullptr;
  wxSlider* m_musicSlider = nullptr;
  wxStaticText* m_stoneText = nullptr;
  wxSlider* m_stoneSlider = nullptr;
  wxCheckBox* m_stoneCheck = nullptr;
  // The exchanged values.
  bool m_bStoneOn = false;
  int32_t m_nStoneVolume = 0;
  int32_t m_nMusicVolume = 0;
};

// Installs the dialog as the sound manager's Sound Settings dialog, with
// the application's main window as its parent.
void InstallSoundSettingsDialog();
