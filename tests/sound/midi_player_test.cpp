// The MIDI player over a recording service, the command-string service over
// a recording sequencer, the MIDI file check, and the FluidSynth sequencer
// rendering the test file into a mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/midi_service.h"
#include "sound/MidiPlayer.h"

namespace audio = platform::audio;

namespace {

// The braces pick the vector's iterator-pair constructor, so the whole file is copied byte for
// byte. A file that can't be opened yields an empty vector rather than an error, which is why the
// callers assert on the content first.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Cwd() { return std::filesystem::current_path().string(); }

// Records every command; answers the status mode it is given.
class RecordingService : public audio::MidiService {
 public:
  uint32_t SendString(const std::string& command, std::string& answer) override {
    sent.push_back(command);
    // The answer is overwritten on each command, so text from an earlier status can't leak into a
    // later one.
    answer = command.starts_with("status ") ? mode : "";
    // Only an open can be made to fail; the other commands return 0 whatever `open_result` holds.
    // A player that stays quiet after a failed open therefore does so from its own state.
    if (command.starts_with("open ")) return open_result;
    return 0;
  }
  uint32_t NumDevices() override { return devices; }
  bool GetDeviceVolume(uint32_t device, uint32_t& volume) override {
    if (device >= devices) return false;
    // A device whose volume was never set reads as 0, because the map's operator[] creates the
    // missing entry.
    volume = volumes[device];
    return true;
  }
  bool SetDeviceVolume(uint32_t device, uint32_t volume) override {
    if (device >= devices) return false;
    volumes[device] = volume;
    return true;
  }

  uint32_t devices = 1;
  uint32_t open_result = 0;
  std::string mode = "stopped";
  std::vector<std::string> sent;
  std::map<uint32_t, uint32_t> volumes;
};

// Stands in for the program's string table. Only id 7 has a name; any other id gives an empty one,
// which Open must refuse without sending a command.
std::string_view TestStrings(uint32_t id) { return id == 7 ? "tune.mid" : ""; }

TEST(MidiPlayer, NoDeviceOpensNothingAndSendsNothing) {
  RecordingService service;
  service.devices = 0;
  CMidiPlayer player(&service, TestStrings);
  EXPECT_FALSE(player.Open(7));
  EXPECT_EQ(player.m_nOpenError, CMidiPlayer::kNoDevice);
  EXPECT_FALSE(player.OpenFile("tune.mid"));
  EXPECT_FALSE(player.Play());
  EXPECT_FALSE(player.Stop());
  EXPECT_FALSE(player.Pause());
  EXPECT_FALSE(player.Resume());
  EXPECT_EQ(player.GetStatus(), 0);
  player.SetVolume(20);
  EXPECT_EQ(player.GetVolume(), 0);
  EXPECT_FALSE(player.PlayFile("tune.mid"));
  EXPECT_TRUE(service.sent.empty());
}

TEST(MidiPlayer, OpenBuildsThePathAndTheExactCommands) {
  RecordingService service;
  {
    // The player lives in an inner scope because its destructor sends the final "close
    // MIDI_PLAYER". The comparison below has to run after that.
    CMidiPlayer player(&service, TestStrings);
    EXPECT_FALSE(player.Open(0));
    EXPECT_TRUE(service.sent.empty());
    ASSERT_TRUE(player.Open(7));
    EXPECT_EQ(player.m_nStringId, 7);
    EXPECT_EQ(player.m_strPath, Cwd() + "/tune.mid");
    EXPECT_TRUE(player.Play());
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.Resume());
    EXPECT_TRUE(player.Stop());
  }
  // The blank after the alias in the open command is part of the expected text; the comparison is
  // exact.
  const std::vector<std::string> want = {"open " + Cwd() + "/tune.mid type sequencer alias MIDI_PLAYER ",
                                         "play MIDI_PLAYER",  "pause MIDI_PLAYER", "resume MIDI_PLAYER",
                                         "stop MIDI_PLAYER",  "close MIDI_PLAYER"};
  EXPECT_EQ(service.sent, want);
}

TEST(MidiPlayer, FailedOpenKeepsItsErrorAndSilencesTheRest) {
  RecordingService service;
  service.open_result = audio::kMidiErrFileNotFound;
  CMidiPlayer player(&service, TestStrings);
  EXPECT_FALSE(player.OpenFile("missing.mid"));
  EXPECT_EQ(player.m_nOpenError, audio::kMidiErrFileNotFound);
  // Drops the refused open, so the emptiness check below covers only Play and GetStatus.
  service.sent.clear();
  EXPECT_FALSE(player.Play());
  EXPECT_EQ(player.GetStatus(), 0);
  EXPECT_TRUE(service.sent.empty());
}

TEST(MidiPlayer, StatusAnswersMapToNumbers) {
  // 4 is the answer for any mode word outside the three known ones, the empty string included. It
  // differs from 0, which GetStatus returns when nothing is open.
  const std::pair<const char*, int32_t> cases[] = {{"playing", 1}, {"paused", 2}, {"stopped", 3}, {"seeking", 4}, {"", 4}};
  for (const auto& [answer, want] : cases) {
    RecordingService service;
    CMidiPlayer player(&service, TestStrings);
    ASSERT_TRUE(player.OpenFile("a.mid"));
    service.mode = answer;
    EXPECT_EQ(player.GetStatus(), want) << answer;
    EXPECT_EQ(service.sent.back(), "status MIDI_PLAYER mode");
  }
}

TEST(MidiPlayer, PlayFileStopsOnlyWhatPlaysOrIsPaused) {
  const std::pair<const char*, bool> cases[] = {{"playing", true}, {"paused", true}, {"stopped", false}};
  for (const auto& [mode, stops] : cases) {
    RecordingService service;
    CMidiPlayer player(&service, TestStrings);
    ASSERT_TRUE(player.OpenFile("a.mid"));
    service.mode = mode;
    // Forgets the first open, so the expected list starts with what PlayResource itself sends.
    service.sent.clear();
    EXPECT_TRUE(player.PlayResource(7));
    // The order matters: the mode is asked first, a stop follows only for "playing" or "paused",
    // and the close comes in every case because the alias must be free before the new open can
    // take it.
    std::vector<std::string> want = {"status MIDI_PLAYER mode"};
    if (stops) want.push_back("stop MIDI_PLAYER");
    want.push_back("close MIDI_PLAYER");
    want.push_back("open " + Cwd() + "/tune.mid type sequencer alias MIDI_PLAYER ");
    want.push_back("play MIDI_PLAYER");
    EXPECT_EQ(service.sent, want) << mode;
  }
}

TEST(MidiPlayer, VolumeIsClampedAndSetOnEveryDevice) {
  // The player's scale runs from 0 to 40 and maps onto 16 bits, rounding down: 20 * 65535 / 40 =
  // 32767.5, which becomes 0x7FFF. Values outside the scale are clamped to its ends.
  const std::pair<int32_t, uint32_t> cases[] = {
      {40, 0xFFFF}, {20, 0x7FFF}, {0, 0}, {41, 0xFFFF}, {1000, 0xFFFF}, {-1, 0}, {-40, 0}};
  for (const auto& [v, half] : cases) {
    RecordingService service;
    service.devices = 2;
    CMidiPlayer player(&service, TestStrings);
    ASSERT_TRUE(player.OpenFile("a.mid"));
    player.SetVolume(v);
    // Both 16-bit halves of the word carry the same level, so 20 gives 0x7FFF7FFF. `half` is
    // unsigned, which keeps the shift by 16 from overflowing a signed int.
    EXPECT_EQ(service.volumes[0], half | (half << 16)) << v;
    EXPECT_EQ(service.volumes[1], half | (half << 16)) << v;
  }
}

TEST(MidiPlayer, VolumeReadsBackFromTheLastDevice) {
  RecordingService service;
  service.devices = 2;
  CMidiPlayer player(&service, TestStrings);
  ASSERT_TRUE(player.OpenFile("a.mid"));
  player.SetVolume(40);
  EXPECT_EQ(player.GetVolume(), 40);
  player.SetVolume(20);
  EXPECT_EQ(player.GetVolume(), 19);  // 0x7FFF twice, scaled down
  // Device 0 at full volume would read as 40, so the 20 expected below can only come from device
  // 1. With one half full and the other zero, it also shows that the two halves are averaged.
  service.volumes[0] = 0xFFFFFFFF;
  service.volumes[1] = 0x0000FFFF;  // left only
  EXPECT_EQ(player.GetVolume(), 20);
}

// ---- the command strings ------------------------------------------------

class RecordingSequencer : public audio::Sequencer {
 public:
  explicit RecordingSequencer(bool ready = true) : ready_(ready) {}
  bool Ready() const override { return ready_; }
  uint32_t Load(const std::string& path) override {
    // Accepts any path without touching the disk, so a test sees exactly which text the service
    // cut out of the open command.
    loads.push_back(path);
    return audio::kMidiOk;
  }
  void Unload() override { mode = Mode::kStopped; ++unloads; }
  void Play() override { mode = Mode::kPlaying; }
  void Stop() override { mode = Mode::kStopped; }
  void Pause() override { mode = Mode::kPaused; }
  Mode GetMode() override { return mode; }
  void SetVolume(uint32_t word) override { volume = word; }
  uint32_t Volume() const override { return volume; }

  std::vector<std::string> loads;
  int unloads = 0;
  Mode mode = Mode::kStopped;
  uint32_t volume = 0xFFFFFFFF;

 private:
  bool ready_;
};

struct ServiceFixture {
  ServiceFixture() {
    // The raw pointer is taken before ownership moves into the service. It lets tests look at the
    // sequencer and stays valid only while `service` lives.
    auto owned = std::make_unique<RecordingSequencer>();
    sequencer = owned.get();
    service = std::make_unique<audio::SequencerService>(std::move(owned));
  }
  uint32_t Send(const std::string& command) { return service->SendString(command, answer); }
  RecordingSequencer* sequencer;
  std::unique_ptr<audio::SequencerService> service;
  std::string answer;
};

TEST(MidiService, APathWithBlanksAndKeywordsIsOneFile) {
  ServiceFixture f;
  // The path itself contains " alias " and " type sequencer ", so a parser that cut at the first
  // keyword would load the wrong name. Only the ending of the command may be taken as its options.
  const std::string path = "/tmp/my alias type sequencer songs/a b.mid";
  ASSERT_EQ(f.Send("open " + path + " type sequencer alias MIDI_PLAYER "), audio::kMidiOk);
  ASSERT_EQ(f.sequencer->loads.size(), 1u);
  EXPECT_EQ(f.sequencer->loads[0], path);
  // This open has no trailing blank and is still recognised: it is refused because the alias is
  // taken, not as an unknown command.
  EXPECT_EQ(f.Send("open /x.mid type sequencer alias MIDI_PLAYER"), audio::kMidiErrAliasInUse);
}

TEST(MidiService, RefusesBadPathsAndUnknownCommands) {
  ServiceFixture f;
  // A wrong alias or verb is an unknown command, while a well-formed command for the right alias
  // with nothing open is an unknown device. The NUL case is joined from std::string pieces because
  // a plain literal would end at the NUL.
  const std::pair<std::string, uint32_t> cases[] = {
      {"open  type sequencer alias MIDI_PLAYER", audio::kMidiErrBadPath},
      {"open a\nb.mid type sequencer alias MIDI_PLAYER", audio::kMidiErrBadPath},
      {"open a\tb.mid type sequencer alias MIDI_PLAYER", audio::kMidiErrBadPath},
      {std::string("open a") + '\0' + "b.mid type sequencer alias MIDI_PLAYER", audio::kMidiErrBadPath},
      {"open a.mid type waveaudio alias MIDI_PLAYER", audio::kMidiErrUnknownCommand},
      {"open a.mid type sequencer alias OTHER", audio::kMidiErrUnknownCommand},
      {"play OTHER", audio::kMidiErrUnknownCommand},
      {"seek MIDI_PLAYER to start", audio::kMidiErrUnknownCommand},
      {"", audio::kMidiErrUnknownCommand},
      {"play MIDI_PLAYER", audio::kMidiErrUnknownDevice},
      {"status MIDI_PLAYER mode", audio::kMidiErrUnknownDevice},
      {"close MIDI_PLAYER", audio::kMidiErrUnknownDevice},
  };
  for (const auto& [command, want] : cases) EXPECT_EQ(f.Send(command), want) << command;
  // Each bad open is turned away before the sequencer is asked to load anything.
  EXPECT_TRUE(f.sequencer->loads.empty());
}

TEST(MidiService, CommandsDriveTheSequencer) {
  ServiceFixture f;
  ASSERT_EQ(f.Send("open /a.mid type sequencer alias MIDI_PLAYER "), audio::kMidiOk);
  // The steps share one open file and build on each other. The last resume follows a stop: it
  // still returns kMidiOk but leaves the mode at "stopped".
  const std::pair<const char*, const char*> steps[] = {
      {"play MIDI_PLAYER", "playing"}, {"pause MIDI_PLAYER", "paused"}, {"resume MIDI_PLAYER", "playing"},
      {"stop MIDI_PLAYER", "stopped"}, {"resume MIDI_PLAYER", "stopped"},  // only a pause resumes
  };
  for (const auto& [command, mode] : steps) {
    ASSERT_EQ(f.Send(command), audio::kMidiOk) << command;
    ASSERT_EQ(f.Send("status MIDI_PLAYER mode"), audio::kMidiOk);
    EXPECT_EQ(f.answer, mode) << command;
  }
  EXPECT_EQ(f.Send("close MIDI_PLAYER"), audio::kMidiOk);
  EXPECT_EQ(f.sequencer->unloads, 1);
  EXPECT_EQ(f.Send("play MIDI_PLAYER"), audio::kMidiErrUnknownDevice);
}

TEST(MidiService, NoSoundfontMeansNoDevice) {
  audio::ManualDevice device;
  audio::SequencerService service(audio::MakeFluidSequencer(device, {"/nonexistent/none.sf2"}));
  EXPECT_EQ(service.NumDevices(), 0u);
  uint32_t volume = 0;
  EXPECT_FALSE(service.SetDeviceVolume(0, 5));
  EXPECT_FALSE(service.GetDeviceVolume(0, volume));
  CMidiPlayer player(&service, TestStrings);
  EXPECT_FALSE(player.OpenFile(MIDI_TEST_FILE));
  EXPECT_EQ(player.m_nOpenError, CMidiPlayer::kNoDevice);
  EXPECT_FALSE(player.Play());
  EXPECT_FALSE(player.Stop());
  EXPECT_EQ(player.GetStatus(), 0);
}

// ---- the file check -----------------------------------------------------

TEST(MidiFile, TheGeneratedFileIsTypeZero) {
  const std::vector<uint8_t> bytes = ReadBytes(MIDI_TEST_FILE);
  audio::MidiHeader h;
  std::string why;
  ASSERT_TRUE(audio::CheckMidiFile(bytes.data(), bytes.size(), &h, &why)) << why;
  EXPECT_EQ(h.format, 0);
  EXPECT_EQ(h.tracks, 1);
  EXPECT_EQ(h.division, 480);
}

TEST(MidiFile, BadHeadersAndTracksAreRefused) {
  const std::vector<uint8_t> good = ReadBytes(MIDI_TEST_FILE);
  // The edits below reach offset 20 and the cuts reach 21, so the file must hold the 14-byte
  // header and the 8-byte track chunk header.
  ASSERT_GT(good.size(), 22u);
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Offsets follow the big-endian MIDI layout: header length in bytes 4 to 7, format in 8 and 9,
  // track count in 10 and 11, division in 12 and 13, then the track's magic at 14 and its length
  // in 18 to 21. 0xFF at offset 20 makes that length at least 65280.
  const Case cases[] = {
      {"magic", 0, 'X'},       {"header length", 7, 7},  {"format 3", 9, 3},  {"no tracks", 11, 0},
      {"division 0", 13, 0},   {"track magic", 14, 'X'}, {"track too long", 20, 0xFF},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    // The division is 480, or 0x01E0. Clearing only byte 13 would leave 0x0100, a valid 256, so
    // the high byte has to go too.
    if (c.at == 13) bad[12] = 0;
    bad[c.at] = c.value;
    EXPECT_FALSE(audio::CheckMidiFile(bad.data(), bad.size(), nullptr, nullptr)) << c.what;
  }
  // In order: an empty file, a header one byte short, a header with no track, a track chunk header
  // one byte short, and a track missing its last byte.
  for (size_t cut : {size_t{0}, size_t{13}, size_t{14}, size_t{21}, good.size() - 1}) {
    EXPECT_FALSE(audio::CheckMidiFile(good.data(), cut, nullptr, nullptr)) << "cut at " << cut;
  }
  // Two tracks promised, one there.
  std::vector<uint8_t> short_of_tracks = good;
  // Format 0 allows a single track, so the format becomes 1 to make two tracks legal; what is left
  // to refuse is the missing second one.
  short_of_tracks[9] = 1;
  short_of_tracks[11] = 2;
  EXPECT_FALSE(audio::CheckMidiFile(short_of_tracks.data(), short_of_tracks.size(), nullptr, nullptr));
  // An unknown chunk before the track is skipped.
  std::vector<uint8_t> with_extra(good.begin(), good.begin() + 14);
  // A four-byte name, a big-endian length of 2, then two bytes of data. The checker has to use
  // that length to find the real track behind it.
  with_extra.insert(with_extra.end(), {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2});
  with_extra.insert(with_extra.end(), good.begin() + 14, good.end());
  EXPECT_TRUE(audio::CheckMidiFile(with_extra.data(), with_extra.size(), nullptr, nullptr));
}

// ---- the synth ----------------------------------------------------------

class FluidTest : public ::testing::Test {
 protected:
  FluidTest() : service(audio::MakeFluidSequencer(device, audio::DefaultSoundfonts())) {}
  // The peak of the next frames of the mix.
  int Peak(uint32_t frames) {
    // Two samples per frame, left and right interleaved. Each call also moves playback on by
    // `frames`, so the order of Peak calls in a test is its timeline.
    std::vector<int16_t> out(size_t{frames} * 2);
    device.GetMixer().Pull(out.data(), frames);
    int peak = 0;
    // The sample is widened to int before abs, so -32768 gives 32768 instead of overflowing 16
    // bits.
    for (int16_t s : out) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }
  // Must stay declared before `service`: members are built in declaration order, and the service's
  // sequencer is made from this device.
  audio::ManualDevice device;
  audio::SequencerService service;
};

TEST_F(FluidTest, PlaysPausesAndStopsTheGeneratedFile) {
  ASSERT_EQ(service.NumDevices(), 1u) << "a General MIDI soundfont is needed (timgm6mb-soundfont)";
  CMidiPlayer player(&service, TestStrings);
  // The player puts the current folder in front of the name, so the test file is passed as a path
  // relative to that folder.
  ASSERT_TRUE(player.OpenFile(std::filesystem::relative(MIDI_TEST_FILE).string()));
  EXPECT_EQ(player.GetStatus(), 3);
  EXPECT_EQ(Peak(2000), 0);
  ASSERT_TRUE(player.Play());
  EXPECT_EQ(player.GetStatus(), 1);
  const int playing = Peak(4410);  // the chord, 0.1 s in
  EXPECT_GT(playing, 1000);
  ASSERT_TRUE(player.Pause());
  EXPECT_EQ(player.GetStatus(), 2);
  // This pull is thrown away to let the tail decay. The next one must stay under a twentieth of
  // the playing peak, for example under 150 after a peak of 3000.
  Peak(4410);  // the reverberation's tail
  EXPECT_LT(Peak(4410), playing / 20);
  ASSERT_TRUE(player.Resume());
  EXPECT_EQ(player.GetStatus(), 1);
  ASSERT_TRUE(player.Stop());
  EXPECT_EQ(player.GetStatus(), 3);
}

TEST_F(FluidTest, BadFilesAreOpenErrors) {
  ASSERT_EQ(service.NumDevices(), 1u);
  const std::string dir = testing::TempDir();
  std::ofstream(dir + "/bad.mid", std::ios::binary) << "MThd\0\0\0\6junk";
  std::string answer;
  EXPECT_EQ(service.SendString("open " + dir + "/bad.mid type sequencer alias MIDI_PLAYER", answer),
            audio::kMidiErrBadFile);
  EXPECT_EQ(service.SendString("open " + dir + "/none.mid type sequencer alias MIDI_PLAYER", answer),
            audio::kMidiErrFileNotFound);
  // Neither failed open may leave the alias behind, so a play still finds no open device.
  EXPECT_EQ(service.SendString("play MIDI_PLAYER", answer), audio::kMidiErrUnknownDevice);
}

TEST_F(FluidTest, TheVolumeWordScalesEachChannel) {
  ASSERT_EQ(service.NumDevices(), 1u);
  // The high 16 bits are the right channel and the low 16 bits the left. The word is set before
  // the open, so it also has to survive loading and starting the file.
  ASSERT_TRUE(service.SetDeviceVolume(0, 0xFFFF0000u));  // right only
  uint32_t word = 0;
  ASSERT_TRUE(service.GetDeviceVolume(0, word));
  EXPECT_EQ(word, 0xFFFF0000u);
  std::string answer;
  ASSERT_EQ(service.SendString("open " + std::string(MIDI_TEST_FILE) + " type sequencer alias MIDI_PLAYER", answer), 0u);
  ASSERT_EQ(service.SendString("play MIDI_PLAYER", answer), 0u);
  std::vector<int16_t> out(4410 * 2);
  device.GetMixer().Pull(out.data(), 4410);
  int left = 0, right = 0;
  // Even indexes hold left samples and odd ones right. The left side must be exactly zero, not
  // merely quiet.
  for (size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::abs(int{out[i]}));
    right = std::max(right, std::abs(int{out[i + 1]}));
  }
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 1000);
}

// The program's own service on SDL's dummy output.
TEST(MidiDefaultService, PlaysOnTheDummyDriver) {
  // Has to be set before the player below brings up its default service. The last argument
  // replaces a value already in the environment, so the test doesn't depend on real sound
  // hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CMidiPlayer player;
  ASSERT_TRUE(player.OpenFile(std::filesystem::relative(MIDI_TEST_FILE).string()));
  ASSERT_TRUE(player.Play());
  EXPECT_EQ(player.GetStatus(), 1);
  ASSERT_TRUE(player.Pause());
  EXPECT_EQ(player.GetStatus(), 2);
  ASSERT_TRUE(player.Stop());
  EXPECT_EQ(player.GetStatus(), 3);
}

}  // namespace
