/*
 * Builds the Sound Settings dialog and connects its controls to the sound manager.
 * TransferDataToWindow loads the manager's state into the controls. Each volume or switch handler
 * then pulls the control values into the members through TransferDataFromWindow and passes its own
 * setting on at once, while the music track goes straight from the list selection to the manager.
 * InstallSoundSettingsDialog registers the callback that runs the dialog modally and reports
 * whether it ended with OK.
 */
#include "sound/ui/SoundSettingsDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

#include "sound/SoundManager.h"

namespace {

// The sliders and the clamps in TransferDataToWindow share this range: a stored volume of -80
// shows as -50, and one of 10 shows as 0.
constexpr int kSliderMin = -50, kSliderMax = 0;

// "Quiet" [text] "Loud" above a slider.
wxSizer* SliderRow(wxWindow* parent, wxStaticText* middle) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(parent, wxID_ANY, "Quiet"), 1, wxALIGN_BOTTOM);
  row->Add(middle, 1, wxALIGN_BOTTOM);
  row->Add(new wxStaticText(parent, wxID_ANY, "Loud", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 1,
           wxALIGN_BOTTOM);
  return row;
}

}  // namespace

CSoundSettingsDialog::CSoundSettingsDialog(wxWindow* parent, CSoundManager& sound)
    : wxDialog(parent, wxID_ANY, "Sound Settings"), m_sound(sound) {
  SetId(IDD_SOUND_SETTINGS_DIALOG);
  auto* music = new wxStaticBoxSizer(wxVERTICAL, this, "&Background Music");
  // The controls become children of the static box, not of the dialog, as wxWidgets advises for a
  // wxStaticBoxSizer.
  wxWindow* mbox = music->GetStaticBox();
  m_list = new wxListBox(mbox, IDC_MUSIC_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(125, 57)));
  m_musicText = new wxStaticText(mbox, IDC_MUSIC_VOLUME_TEXT, "", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL);
  m_musicSlider = new wxSlider(mbox, IDC_MUSIC_VOLUME, 0, kSliderMin, kSliderMax);
  music->Add(m_list, 1, wxEXPAND | wxALL, 4);
  music->Add(SliderRow(mbox, m_musicText), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
  music->Add(m_musicSlider, 0, wxEXPAND | wxALL, 2);

  auto* effects = new wxStaticBoxSizer(wxVERTICAL, this, "&Sound Effects");
  wxWindow* ebox = effects->GetStaticBox();
  m_stoneText = new wxStaticText(ebox, IDC_STONE_VOLUME_TEXT, "");
  m_stoneSlider = new wxSlider(ebox, IDC_STONE_VOLUME, 0, kSliderMin, kSliderMax);
  m_stoneCheck = new wxCheckBox(ebox, IDC_STONE_ON, "&On");
  effects->Add(SliderRow(ebox, m_stoneText), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
  effects->Add(m_stoneSlider, 0, wxEXPAND | wxALL, 2);
  effects->Add(m_stoneCheck, 0, wxALL, 4);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(music, 1, wxEXPAND | wxBOTTOM, 6);
  left->Add(effects, 0, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(left, 1, wxEXPAND | wxALL, 8);
  top->Add(buttons, 0, wxTOP | wxRIGHT, 8);
  SetSizer(top);
  // Takes the larger value on each axis, so a font that needs more room than the dialog units give
  // does not clip the controls. If templ were 318 x 297 and fit 330 x 280, the client area would
  // be 330 x 297.
  const wxSize templ = ConvertDialogToPixels(wxSize(212, 183));
  const wxSize fit = top->ComputeFittingClientSize(this);
  SetClientSize(wxSize(std::max(templ.x, fit.x), std::max(templ.y, fit.y)));
  CentreOnParent();

  // These events come from the user only: in wxWidgets SetValue and SetSelection send none, so
  // filling the controls from code does not re-enter the handlers.
  m_stoneCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnStoneOn(); });
  m_stoneSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnStoneSlider(); });
  m_musicSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnMusicSlider(); });
  m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnMusicSelect(); });
}

// Yields one text per entry in the same order, so a row index in the list box is also the track
// number passed to and from the manager.
std::vector<std::string> CSoundSettingsDialog::ListTexts(const std::vector<std::string>& music) {
  std::vector<std::string> texts;
  const size_t count = music.size();
  for (size_t i = 0; i < count; ++i) {
    // With just two entries the second row becomes a prompt instead of a track; EnableMusicSlider
    // likewise wants at least three.
    if (count == 2 && i == 1) {
      texts.emplace_back("Insert installation CD");
      break;
    }
    // The first and last entries are shown as they are; only those between are treated as paths.
    if (i == 0 || i == count - 1) {
      texts.push_back(music[i]);
      continue;
    }
    const std::string& path = music[i];
    const size_t name = path.find("NAME=");
    if (name == std::string::npos) {
      char text[40];
      std::snprintf(text, sizeof text, "Background Music %d", static_cast<int>(i));
      texts.emplace_back(text);
    } else {
      // Up to the end less the extension.
      const size_t from = name + 5;
      // For "XNAME=Waltz.wav", name is 1, from is 6 and to is 15 - 4 = 11, which gives "Waltz".
      // For "NAME=.wav" both are 5 and the text is empty.
      const size_t to = path.size() >= 4 ? path.size() - 4 : 0;
      texts.push_back(to > from ? path.substr(from, to - from) : std::string());
    }
  }
  return texts;
}

bool CSoundSettingsDialog::TransferDataToWindow() {
  // Without a loaded stone sound the switch shows off, whatever the manager's setting, and the
  // stone controls are disabled.
  const bool loaded = m_sound.IsStoneLoaded();
  m_bStoneOn = loaded && m_sound.IsStoneOn();
  m_nStoneVolume = m_sound.GetStoneVolume();
  m_nMusicVolume = m_sound.GetMusicVolume();
  m_stoneCheck->Enable(loaded);
  m_stoneSlider->Enable(loaded);
  m_stoneText->Enable(loaded);
  FillMusicList();
  m_stoneCheck->SetValue(m_bStoneOn);
  // Only the control gets the clamped value; the member keeps the manager's own until the next
  // TransferDataFromWindow.
  m_stoneSlider->SetValue(std::clamp(m_nStoneVolume, kSliderMin, kSliderMax));
  m_musicSlider->SetValue(std::clamp(m_nMusicVolume, kSliderMin, kSliderMax));
  return true;
}

// Copies all three values, but a handler passes on only the one it is for, so moving one slider
// does not push the other's clamped volume to the manager.
bool CSoundSettingsDialog::TransferDataFromWindow() {
  m_bStoneOn = m_stoneCheck->GetValue();
  m_nStoneVolume = m_stoneSlider->GetValue();
  m_nMusicVolume = m_musicSlider->GetValue();
  return true;
}

void CSoundSettingsDialog::FillMusicList() {
  m_list->Clear();
  for (const std::string& text : ListTexts(m_sound.MusicList())) m_list->Append(wxString::FromUTF8(text));
  const int32_t track = m_sound.GetMusicTrack();
  // A track outside the list, such as -1, leaves no row selected.
  if (track >= 0 && static_cast<unsigned>(track) < m_list->GetCount()) m_list->SetSelection(track);
  else m_list->SetSelection(wxNOT_FOUND);
  EnableMusicSlider();
}

void CSoundSettingsDialog::EnableMusicSlider() {
  // Row 0 is not a track, and a list shorter than three entries holds none, so there is no volume
  // to set in either case.
  const bool on = m_sound.GetMusicTrack() > 0 && m_sound.MusicList().size() >= 3;
  m_musicSlider->Enable(on);
  m_musicText->Enable(on);
}

void CSoundSettingsDialog::OnStoneOn() {
  TransferDataFromWindow();
  m_stoneSlider->Enable(m_bStoneOn);
  m_stoneText->Enable(m_bStoneOn);
  m_sound.SetStoneOn(m_bStoneOn);
}

void CSoundSettingsDialog::OnStoneSlider() {
  TransferDataFromWindow();
  m_sound.SetStoneVolume(m_nStoneVolume);
  // Played after the new volume is set, so the user hears the result.
  m_sound.PlayStoneSound();
}

void CSoundSettingsDialog::OnMusicSlider() {
  TransferDataFromWindow();
  m_sound.SetMusicVolume(m_nMusicVolume);
}

void CSoundSettingsDialog::OnMusicSelect() {
  const int selection = m_list->GetSelection();
  m_sound.SelectMusicTrack(selection);
  // Covers row 0, no selection (wxNOT_FOUND is -1) and a list too short to hold a track.
  if (selection <= 0 || m_list->GetCount() < 3) {
    m_musicSlider->Enable(false);
    m_musicText->Enable(false);
    // "No Music (Refresh List)": a new search of the disk and the discs.
    m_sound.BuildMusicList();
    // Empties and refills the list box, which loses the user's selection. It is put back from the
    // index saved above, if the new list is still long enough.
    FillMusicList();
    if (selection >= 0 && static_cast<unsigned>(selection) < m_list->GetCount()) m_list->SetSelection(selection);
  } else {
    m_musicSlider->Enable(true);
    m_musicText->Enable(true);
  }
}

void InstallSoundSettingsDialog() {
  // The dialog lives on the stack for one modal run, so the controls are built afresh each time.
  // Without a wxApp it has no parent.
  CSoundManager::SetSettingsDialog([](CSoundManager& sound) {
    CSoundSettingsDialog dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, sound);
    return dialog.ShowModal() == wxID_OK;
  });
}
