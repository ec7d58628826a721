// The Sound Settings dialog on screen: what it shows for the music list
// and the click, and what its controls change at once; and the program's
// command that runs it, where Cancel puts everything back.
#include "sound/ui/SoundSettingsDialog.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>

#include "app/ui/MainFrame.h"
#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/audio/device.h"
#include "platform/wx/app.h"
#include "res/resource.h"
#include "sound/SoundManager.h"
#include "tests/app/fake_engine.h"
#include "tests/sound/wave_fixture.h"
#include "tests/support/wait_until.h"

namespace {

using namespace sound_test;
using test_support::WaitUntil;

// Keeps the list's own order and converts to UTF-8, so one vector comparison checks the texts,
// their number and their order together.
std::vector<std::string> Shown(const wxListBox* list) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
  return out;
}

// A sound manager over a manual device, in a folder tree of its own.
class SoundDialogTest : public testing::Test {
 protected:
  // The working folder is prog because the music paths are relative, as in
  // ../Sounds/BGM01NAME=Quiet Pond.wav: from there they lead to the Sounds folder that Add fills.
  void SetUp() override {
    // The factory is shared by the whole process, so it is replaced before Open creates a manager,
    // and the previous one is kept for TearDown.
    old_factory_ = platform::audio::SetDeviceFactory(
        [](std::string*) { return std::make_unique<platform::audio::ManualDevice>(); });
    old_dir_ = fs::current_path();
    fs::create_directories(tmp.path / "prog");
    fs::current_path(tmp.path / "prog");
    // An empty mount table, passed on in Open, keeps a disc in the machine running the tests out
    // of the music list.
    std::ofstream(tmp.path / "mounts") << "";
  }
  // The dialog was built on a reference to the manager, so it goes first. The working folder is
  // left before the fixture's members, the temporary folder among them, are destroyed.
  void TearDown() override {
    dialog.reset();
    sound.reset();
    fs::current_path(old_dir_);
    platform::audio::SetDeviceFactory(std::move(old_factory_));
  }
  // Call it before Open for a file the dialog should list from the start. One added later shows up
  // only after entry 0 is chosen. The click is a tenth as long as a music file, 2205 against
  // 22050.
  void Add(const std::string& name) {
    WriteFile(tmp.path / "Sounds" / name,
              SineWave(platform::audio::PcmFormat(1, 22050, 16), 441, 0.4, name == "stone.wav" ? 2205 : 22050));
  }
  // The track is also the list entry that ends up selected: Open(2) selects the third line, and
  // Open(0) selects No Music, which leaves the music slider disabled.
  void Open(int32_t track = 1) {
    sound = std::make_unique<CSoundManager>();
    sound->SetMountTable((tmp.path / "mounts").string());
    sound->SelectMusicTrack(track);
    ASSERT_TRUE(sound->Init(&window));
    dialog = std::make_unique<CSoundSettingsDialog>(nullptr, *sound);
    // wxWidgets fills a dialog when it is first shown. This one stays hidden, so the controls are
    // filled by hand.
    dialog->TransferDataToWindow();
  }
  CSoundBuffer* Stone() { return sound->Sound().Slot(sound->StoneSlot()); }

  TempFolder tmp{"sound-dialog"};
  // Only its address is used, as the window given to Init.
  int window = 0;
  std::unique_ptr<CSoundManager> sound;
  std::unique_ptr<CSoundSettingsDialog> dialog;

 private:
  platform::audio::DeviceFactory old_factory_;
  fs::path old_dir_;
};

// A title is what follows the first NAME= up to the extension, so NAME=A=B.wav gives A=B. Without
// one the number in the file name is used, and BGM02.WAV becomes Background Music 2. With no track
// between the first and last entries, Random gives way to the disc prompt.
TEST(SoundSettingsList, TitlesAndNumbers) {
  const struct {
    std::vector<std::string> music;
    std::vector<std::string> shown;
  } cases[] = {
      {{"No Music (Refresh List)", "Random"}, {"No Music (Refresh List)", "Insert installation CD"}},
      {{"No Music (Refresh List)", "../Sounds/BGM01NAME=Quiet Pond.wav", "/media/cd/data/BGM02.WAV",
        "../Sounds/BGM3NAME=A=B.wav", "Random"},
       {"No Music (Refresh List)", "Quiet Pond", "Background Music 2", "A=B", "Random"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSoundSettingsDialog::ListTexts(c.music), c.shown);
}

TEST_F(SoundDialogTest, ShowsTheSettings) {
  for (const char* f : {"stone.wav", "BGM01NAME=Quiet Pond.wav", "BGM02.wav"}) Add(f);
  Open(2);
  sound->SetStoneVolume(-20);
  sound->SetMusicVolume(-70);  // beyond the slider: shown at its end
  // Open filled the controls before the volumes changed, so they have to be filled again.
  dialog->TransferDataToWindow();
  EXPECT_EQ(dialog->GetTitle(), "Sound Settings");
  EXPECT_EQ(dialog->GetId(), 356);
  EXPECT_EQ(Shown(dialog->MusicList()),
            (std::vector<std::string>{"No Music (Refresh List)", "Quiet Pond", "Background Music 2", "Random"}));
  EXPECT_EQ(dialog->MusicList()->GetSelection(), 2);
  for (wxSlider* s : {dialog->MusicSlider(), dialog->StoneSlider()}) {
    EXPECT_EQ(s->GetMin(), -50);
    EXPECT_EQ(s->GetMax(), 0);
  }
  EXPECT_EQ(dialog->StoneSlider()->GetValue(), -20);
  EXPECT_EQ(dialog->MusicSlider()->GetValue(), -50);
  EXPECT_TRUE(dialog->StoneCheck()->GetValue());
  for (wxWindow* w : std::initializer_list<wxWindow*>{dialog->StoneCheck(), dialog->StoneSlider(), dialog->StoneText(),
                                                      dialog->MusicSlider(), dialog->MusicText()})
    EXPECT_TRUE(w->IsEnabled()) << w->GetId();
  // The search is limited to the dialog's own children, so a control with the same id in another
  // window cannot satisfy it.
  for (int id : {IDC_MUSIC_LIST, IDC_MUSIC_VOLUME, IDC_STONE_VOLUME, IDC_STONE_ON, IDC_STONE_VOLUME_TEXT,
                 IDC_MUSIC_VOLUME_TEXT})
    EXPECT_NE(wxWindow::FindWindowById(id, dialog.get()), nullptr) << id;
}

// No click file: its controls are off. No music: the disc prompt, and the
// music slider off.
TEST_F(SoundDialogTest, WithoutTheClickOrTheMusic) {
  // Track 1 is asked for although no file exists, so the music controls are off for want of music
  // and not because entry 0 was chosen.
  Open(1);
  EXPECT_EQ(Shown(dialog->MusicList()), (std::vector<std::string>{"No Music (Refresh List)", "Insert installation CD"}));
  EXPECT_FALSE(dialog->StoneCheck()->GetValue());
  for (wxWindow* w : std::initializer_list<wxWindow*>{dialog->StoneCheck(), dialog->StoneSlider(), dialog->StoneText(),
                                                      dialog->MusicSlider(), dialog->MusicText()})
    EXPECT_FALSE(w->IsEnabled()) << w->GetId();
}

// The stone slider sets the volume and plays the click at it; switched
// off, the slider goes grey and the click stays silent.
TEST_F(SoundDialogTest, TheStoneControls) {
  Add("stone.wav");
  Open(0);
  // SetValue sends no event in wxWidgets, so the handler a user's drag would reach is called
  // directly.
  dialog->StoneSlider()->SetValue(-30);
  dialog->OnStoneSlider();
  EXPECT_EQ(sound->GetStoneVolume(), -30);
  EXPECT_TRUE(Stone()->IsPlaying());
  // Stopped here so that the later check for silence cannot be confused with the tail of this
  // click.
  Stone()->Stop();
  dialog->StoneCheck()->SetValue(false);
  dialog->OnStoneOn();
  EXPECT_FALSE(sound->IsStoneOn());
  EXPECT_FALSE(dialog->StoneSlider()->IsEnabled());
  EXPECT_FALSE(dialog->StoneText()->IsEnabled());
  dialog->StoneSlider()->SetValue(-10);
  dialog->OnStoneSlider();
  EXPECT_FALSE(Stone()->IsPlaying());
  dialog->StoneCheck()->SetValue(true);
  dialog->OnStoneOn();
  EXPECT_TRUE(sound->IsStoneOn());
  EXPECT_TRUE(dialog->StoneSlider()->IsEnabled());
}

// A music entry plays at once; entry 0 stops the music and searches
// again, so a file that came meanwhile is listed.
TEST_F(SoundDialogTest, TheMusicControls) {
  for (const char* f : {"BGM01NAME=Quiet Pond.wav", "BGM02.wav"}) Add(f);
  Open(0);
  EXPECT_FALSE(dialog->MusicSlider()->IsEnabled());
  dialog->MusicList()->SetSelection(1);
  dialog->OnMusicSelect();
  EXPECT_EQ(sound->GetMusicTrack(), 1);
  // A slot below 0 means no music is loaded. The volume check further down needs a real slot.
  ASSERT_GE(sound->MusicSlot(), 0);
  EXPECT_TRUE(dialog->MusicSlider()->IsEnabled());
  dialog->MusicSlider()->SetValue(-15);
  dialog->OnMusicSlider();
  EXPECT_EQ(sound->GetMusicVolume(), -15);
  // The buffer's volume is in units a hundred times finer than the slider's, so -15 becomes -1500.
  EXPECT_EQ(sound->Sound().GetVolume(sound->MusicSlot()), -1500);

  Add("BGM03NAME=New.wav");
  // Remembered because choosing entry 0 resets MusicSlot to -1, and the old slot must also be seen
  // to be free.
  const int32_t slot = sound->MusicSlot();
  dialog->MusicList()->SetSelection(0);
  dialog->OnMusicSelect();
  EXPECT_EQ(sound->MusicSlot(), -1);
  EXPECT_FALSE(sound->Sound().IsSlotInUse(slot));
  // The new track goes in before Random, which stays last and moves from index 3 to 4.
  EXPECT_EQ(Shown(dialog->MusicList()),
            (std::vector<std::string>{"No Music (Refresh List)", "Quiet Pond", "Background Music 2", "New", "Random"}));
  EXPECT_EQ(dialog->MusicList()->GetSelection(), 0);
  EXPECT_FALSE(dialog->MusicSlider()->IsEnabled());
  EXPECT_FALSE(dialog->MusicText()->IsEnabled());
}

// The program's command: the dialog over the main window with the
// program's own music; moved sliders and another track, then Cancel, and
// the old settings are back.
TEST(SoundSettingsCommand, OpensTheDialogAndCancelPutsItBack) {
  const fs::path config = fs::temp_directory_path() / ("velmora-sound-" + std::to_string(::getpid()));
  fs::create_directories(config);
  // Set before the program is created, so that it starts from an empty settings folder and leaves
  // the user's own alone. The process id keeps parallel runs apart.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  FakeEngine engine;
  {
    auto program = std::make_unique<CZentarApp>(*platform::App::Get(), engine);
    program->m_bSplashWanted = false;
    ASSERT_TRUE(program->InitInstance({}));
    ASSERT_TRUE(WaitUntil([&] { return program->m_pBoardView->IsShownOnScreen(); }));
    CSoundManager& sound = program->m_pDoc->m_sound;
    ASSERT_GE(sound.StoneSlot(), 0);
    const int32_t track = sound.GetMusicTrack();
    std::vector<std::string> shown;
    bool done = false;
    int ticks = 0;
    wxTimer script;
    // Execute does not return while the modal dialog is open, so the test acts from a timer, which
    // the dialog's own event loop keeps serving.
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      CSoundSettingsDialog* d = nullptr;
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* s = dynamic_cast<CSoundSettingsDialog*>(w); s && s->IsShown()) d = s;
      if (d == nullptr) {
        if (++ticks > 500) done = true;
        return;
      }
      // Stopped first, so that no later tick can run the script a second time.
      script.Stop();
      EXPECT_EQ(d->GetParent(), program->MainFrame());
      shown = Shown(d->MusicList());
      d->StoneSlider()->SetValue(-40);
      d->OnStoneSlider();
      d->MusicSlider()->SetValue(-45);
      d->OnMusicSlider();
      d->MusicList()->SetSelection(2);
      d->OnMusicSelect();
      // Checked before Cancel: the changes must really have reached the manager, or finding the
      // old values afterwards would prove nothing.
      EXPECT_EQ(sound.GetStoneVolume(), -40);
      EXPECT_EQ(sound.GetMusicTrack(), 2);
      d->EndModal(wxID_CANCEL);
      done = true;
    });
    script.Start(10);
    ASSERT_TRUE(platform::App::Get()->Execute(CMD_SOUND_SETTINGS));
    ASSERT_TRUE(done);
    EXPECT_EQ(shown, (std::vector<std::string>{"No Music (Refresh List)", "Morning Stones", "Bamboo Shade",
                                               "Evening Tide", "Random"}));
    EXPECT_EQ(sound.GetStoneVolume(), 0);
    EXPECT_EQ(sound.GetMusicVolume(), 0);
    EXPECT_EQ(sound.GetMusicTrack(), track);
    // The program goes before its settings folder is removed and before the engine it was built
    // on.
    program.reset();
  }
  fs::remove_all(config);
}

}  // namespace
