// The sound manager in a folder tree of its own ("prog" is the program's
// folder, "Sounds" beside it, discs through a mount table of the test's):
// Init, the settings, the music list with the disc rule, the track choice
// with "Random", the release notice between tracks, the click, and the
// settings put back unless the dialog ends with OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/host_hooks.h"
#include "platform/core/profile.h"
#include "sound/SoundManager.h"
#include "tests/sound/sound_fixture.h"
#include "tests/sound/wave_fixture.h"

namespace {

using namespace sound_test;
using platform::audio::PcmFormat;

class SoundManagerTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    old_dir_ = fs::current_path();
    fs::create_directories(tmp.path / "prog");
    fs::current_path(tmp.path / "prog");
    setenv("XDG_CONFIG_HOME", (tmp.path / "config").c_str(), 1);
    platform::HostHooks hooks;
    hooks.profile = [this] { return &store_; };
    hooks_ = std::make_unique<platform::ScopedHostHooks>(std::move(hooks));
    std::ofstream(tmp.path / "mounts") << "";
  }
  void TearDown() override {
    hooks_.reset();
    fs::current_path(old_dir_);
    unsetenv("XDG_CONFIG_HOME");
    SoundTest::TearDown();
  }
  void AddSound(const fs::path& relative, uint32_t frames = 4410) {
    WriteFile(tmp.path / relative, SineWave(PcmFormat(1, 22050, 16), 441, 0.4, frames));
  }
  void AddTracks() {
    AddSound("Sounds/stone.wav", 2205);
    AddSound("Sounds/BGM01NAME=One.wav");
    AddSound("Sounds/bgm02.WAV");
    AddSound("Sounds/BGM03NAME=Three.wav");
    AddSound("Sounds/notes.wav");  // not music
  }
  std::unique_ptr<CSoundManager> Make() {
    auto m = std::make_unique<CSoundManager>();
    m->SetMountTable((tmp.path / "mounts").string());
    return m;
  }
  platform::ProfileStore Settings() { return platform::ProfileStore("Test Company", "Velmora1"); }
  std::string Streamed(CSoundManager& m) {
    return m.MusicSlot() < 0 ? std::string() : m.Sound().Slot(m.MusicSlot())->FileName();
  }

  TempFolder tmp{"sound-manager"};
  platform::ProfileStore store_{"Test Company", "Velmora1\\Go"};

 private:
  fs::path old_dir_;
  std::unique_ptr<platform::ScopedHostHooks> hooks_;
};

// By name, ignoring case.
const std::vector<std::string> kThreeTracks = {"No Music (Refresh List)", "../Sounds/BGM01NAME=One.wav",
                                               "../Sounds/bgm02.WAV", "../Sounds/BGM03NAME=Three.wav", "Random"};

TEST_F(SoundManagerTest, InitLoadsTheClickListsTheMusicAndPlaysTheTrack) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 2);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  EXPECT_TRUE(m->IsStoneLoaded());
  EXPECT_EQ(m->MusicList(), kThreeTracks);
  EXPECT_EQ(Streamed(*m), "../Sounds/bgm02.WAV");
  EXPECT_TRUE(m->Sound().Slot(m->MusicSlot())->IsPlaying());
}

TEST_F(SoundManagerTest, WithoutSoundNothingPlaysAndTheListStillComes) {
  AddTracks();
  script.fail_create = true;
  auto m = Make();
  EXPECT_FALSE(m->Init(&window));
  m->PlayStoneSound();
  m->SelectMusicTrack(1);
  EXPECT_EQ(m->MusicSlot(), -1);
  m->BuildMusicList();
  EXPECT_EQ(m->MusicList(), kThreeTracks);
}

TEST_F(SoundManagerTest, SettingsAreReadAndWrittenWithTheDocument) {
  AddTracks();
  {
    auto m = Make();
    EXPECT_TRUE(m->IsStoneOn()) << "on by default";
    EXPECT_EQ(m->GetMusicTrack(), 4);
    EXPECT_EQ(m->GetMusicVolume(), 0);
  }
  platform::ProfileStore s = Settings();
  s.WriteInt("Sound Settings ", "StoneOnOff", 2);  // only 1 is on
  s.WriteInt("Sound Settings ", "StoneVol", -30);
  s.WriteInt("Sound Settings ", "BGMTrack", 0);
  s.WriteInt("Sound Settings ", "BGMVolume", -20);
  {
    auto m = Make();
    EXPECT_FALSE(m->IsStoneOn());
    EXPECT_EQ(m->GetMusicTrack(), 0);
    EXPECT_EQ(m->GetMusicVolume(), -20);
    ASSERT_TRUE(m->Init(&window));
    EXPECT_EQ(m->GetStoneVolume(), -30);
    EXPECT_EQ(m->Sound().GetVolume(m->StoneSlot()), -3000);
    m->SetStoneOn(true);
    m->SetStoneVolume(-12);
    m->SetMusicVolume(-7);
    m->SelectMusicTrack(3);
  }
  EXPECT_EQ(s.GetInt("Sound Settings ", "StoneOnOff", -1), 1);
  EXPECT_EQ(s.GetInt("Sound Settings ", "StoneVol", -1), -12);
  EXPECT_EQ(s.GetInt("Sound Settings ", "BGMTrack", -1), 3);
  EXPECT_EQ(s.GetInt("Sound Settings ", "BGMVolume", -1), -7);
  // Without the click's file: no slot, saved as off with volume 0.
  fs::remove(tmp.path / "Sounds/stone.wav");
  {
    auto m = Make();
    ASSERT_TRUE(m->Init(&window));
    EXPECT_FALSE(m->IsStoneLoaded());
    EXPECT_TRUE(m->IsStoneOn());
    EXPECT_EQ(m->GetStoneVolume(), 0);
  }
  EXPECT_EQ(s.GetInt("Sound Settings ", "StoneOnOff", -1), 0);
  EXPECT_EQ(s.GetInt("Sound Settings ", "StoneVol", -1), 0);
}

// The track chosen from the list: 0 is silence, "Random" (or any number
// past the files, from an old setting) rand() % files + 1.
TEST_F(SoundManagerTest, TrackChoice) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 0);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  ASSERT_EQ(m->MusicList().size(), 5u);
  for (int32_t track : {0, -3, 1, 2, 3, 4, 9}) {
    SCOPED_TRACE(track);
    std::srand(77);
    const int expected = track < 1 ? 0 : track >= 4 ? std::rand() % 3 + 1 : track;
    std::srand(77);
    m->SelectMusicTrack(track);
    if (m->MusicSlot() < 0 && track >= 1) {
      // A track played before: its release notice starts the new one.
      m->RestartMusic();
    }
    EXPECT_EQ(Streamed(*m), expected == 0 ? "" : m->MusicList()[expected]);
    EXPECT_EQ(m->GetMusicTrack(), track);
    // Stop whatever plays, so the next pick starts from no music.
    if (m->MusicSlot() >= 0) {
      m->Sound().StopForRelease(m->MusicSlot());
      m->PlayMusicTrack();
      m->SelectMusicTrack(0);
    }
  }
  // With no files "Random" is entry 0 and nothing plays.
  for (const char* f : {"BGM01NAME=One.wav", "bgm02.WAV", "BGM03NAME=Three.wav"}) fs::remove(tmp.path / "Sounds" / f);
  m->BuildMusicList();
  ASSERT_EQ(m->MusicList().size(), 2u);
  m->SelectMusicTrack(1);
  EXPECT_EQ(m->MusicSlot(), -1);
}

// Another track: the playing one is released first, and its notice (the
// frame's handler restarts the music) starts the new one.
TEST_F(SoundManagerTest, SelectingATrackGoesThroughTheReleaseNotice) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 1);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  const int32_t slot = m->MusicSlot();
  ASSERT_GE(slot, 0);
  ClearPosted();
  m->SelectMusicTrack(3);
  EXPECT_EQ(m->MusicSlot(), -1);
  EXPECT_FALSE(m->Sound().IsSlotInUse(slot));
  EXPECT_EQ(PostedMessages(), (std::vector<Posted>{{&window, 0x463, slot, 0}}));
  m->RestartMusic();
  EXPECT_EQ(Streamed(*m), "../Sounds/BGM03NAME=Three.wav");
  // Pause and resume stop and play the stream.
  m->PauseMusic();
  EXPECT_FALSE(m->Sound().Slot(m->MusicSlot())->IsPlaying());
  m->ResumeMusic();
  EXPECT_TRUE(m->Sound().Slot(m->MusicSlot())->IsPlaying());
  // A volume reaches the stream at once.
  m->SetMusicVolume(-25);
  EXPECT_EQ(m->Sound().GetVolume(m->MusicSlot()), -2500);
}

// Discs: every mounted iso9660 or udf file system is searched for
// data/BGM*.WAV; a disc file whose name is listed already is dropped.
// The folder's own files are never dropped: a second scan lists them
// twice.
TEST_F(SoundManagerTest, DiscMusicAndTheDuplicateRule) {
  AddTracks();
  AddSound("disc1/data/BGM01NAME=One.wav");   // the same name as on disk
  AddSound("disc1/data/BGM05NAME=Five.WAV");
  AddSound("disc1/other/BGM06.wav");          // not in data
  AddSound("disc2/DATA/bgm07.wav");
  AddSound("usb/data/BGM08.wav");              // not a disc
  std::ofstream(tmp.path / "mounts") << "/dev/sr0 " << (tmp.path / "disc1").string() << " iso9660 ro 0 0\n"
                                     << "/dev/sdb1 " << (tmp.path / "usb").string() << " vfat rw 0 0\n"
                                     << "/dev/sr1 " << (tmp.path / "disc2").string() << " udf ro 0 0\n";
  auto m = Make();
  m->BuildMusicList();
  std::vector<std::string> want = kThreeTracks;
  want.insert(want.end() - 1, {(tmp.path / "disc1/data/BGM05NAME=Five.WAV").string(),
                               (tmp.path / "disc2/DATA/bgm07.wav").string()});
  EXPECT_EQ(m->MusicList(), want);
  EXPECT_TRUE(m->IsMusicListed("/anywhere/BGM01NAME=One.wav"));
  EXPECT_FALSE(m->IsMusicListed("/anywhere/bgm01name=one.wav")) << "names compare exactly";
  m->ScanMusicFiles();
  EXPECT_EQ(std::count(m->MusicList().begin(), m->MusicList().end(), "../Sounds/BGM01NAME=One.wav"), 2);
  EXPECT_EQ(std::count(m->MusicList().begin(), m->MusicList().end(), want[4]), 1);
}

TEST_F(SoundManagerTest, TheClickSoundsOnlyWhenLoadedAndOn) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 0);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  CSoundBuffer* stone = m->Sound().Slot(m->StoneSlot());
  m->SetStoneOn(false);
  m->PlayStoneSound();
  EXPECT_FALSE(stone->IsPlaying());
  m->SetStoneOn(true);
  m->PlayStoneSound();
  EXPECT_TRUE(stone->IsPlaying());
  auto& mixer = m->Sound().GetDevice()->GetMixer();
  EXPECT_GT(Rms(PullFrames(mixer, 1000)), 3000);
  PullFrames(mixer, 10000);
  EXPECT_FALSE(stone->IsPlaying()) << "once, no loop";
  fs::remove(tmp.path / "Sounds/stone.wav");
  auto silent = Make();
  ASSERT_TRUE(silent->Init(&window));
  silent->PlayStoneSound();  // no slot: nothing, no crash
  EXPECT_EQ(silent->StoneSlot(), -1);
}

// A move shown while the last click still sounds (the computer's quick
// reply) clicks again from the start: the sound lasts a whole click past
// the second move, where a buffer played while playing would only go on.
TEST_F(SoundManagerTest, ASecondStoneStartsTheClickAgain) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 0);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  auto& mixer = m->Sound().GetDevice()->GetMixer();
  // The click: 2205 frames at 22050 Hz, 4410 frames of output.
  m->PlayStoneSound();
  PullFrames(mixer, 3000);
  m->PlayStoneSound();
  const std::vector<int16_t> again = PullFrames(mixer, 3000);
  // 5000 to 6000 frames after the first click began: only the second one.
  EXPECT_GT(Rms(std::vector<int16_t>(again.end() - 2000, again.end())), 3000);
  PullFrames(mixer, 2000);
  EXPECT_FALSE(m->Sound().Slot(m->StoneSlot())->IsPlaying()) << "once, no loop";
}

// The dialog's changes stay only with OK; Cancel (or no dialog at all)
// puts back the switch, both volumes and the track.
TEST_F(SoundManagerTest, EverythingButOkPutsTheSettingsBack) {
  AddTracks();
  Settings().WriteInt("Sound Settings ", "BGMTrack", 1);
  auto m = Make();
  ASSERT_TRUE(m->Init(&window));
  m->SetStoneVolume(-10);
  m->SetMusicVolume(-20);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    bool shown = false;
    CSoundManager::SetSettingsDialog([&](CSoundManager& s) {
      shown = true;
      EXPECT_EQ(s.MusicList(), kThreeTracks) << "the list is rebuilt first";
      s.SetStoneOn(false);
      s.SetStoneVolume(-40);
      s.SetMusicVolume(-45);
      s.SelectMusicTrack(3);
      s.RestartMusic();  // the notice's handler
      return ok;
    });
    m->DoSoundSettings();
    EXPECT_TRUE(shown);
    if (!ok) {
      EXPECT_TRUE(m->IsStoneOn());
      EXPECT_EQ(m->GetStoneVolume(), -10);
      EXPECT_EQ(m->GetMusicVolume(), -20);
      EXPECT_EQ(m->GetMusicTrack(), 1);
      if (m->MusicSlot() < 0) m->RestartMusic();
      EXPECT_EQ(Streamed(*m), "../Sounds/BGM01NAME=One.wav");
    } else {
      EXPECT_FALSE(m->IsStoneOn());
      EXPECT_EQ(m->GetStoneVolume(), -40);
      EXPECT_EQ(m->GetMusicVolume(), -45);
      EXPECT_EQ(m->GetMusicTrack(), 3);
      EXPECT_EQ(Streamed(*m), "../Sounds/BGM03NAME=Three.wav");
    }
  }
  CSoundManager::SetSettingsDialog({});
  m->SetStoneVolume(-5);
  m->DoSoundSettings();
  EXPECT_EQ(m->GetStoneVolume(), -5);
}

}  // namespace
