// End to end, the sound: the program started with SDL's "disk" output, so
// everything it plays lands in a file of 16-bit stereo at 44100 Hz. The
// music plays from the start (quietly, by its setting); a stone placed by
// a click shows as a loud, short burst after it.
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

class SoundGame : public EndToEnd {
 protected:
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=0\nBoardSize=0\n"; }
  fs::path Output() const { return home_ / "sound.raw"; }
  // The output so far, as samples.
  std::vector<int16_t> Samples() const {
    std::ifstream in(Output(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return s;
  }
};

// The loudest sample in each 10 ms of output (441 stereo frames).
std::vector<int> Peaks(const std::vector<int16_t>& s, size_t from, size_t to) {
  std::vector<int> peaks;
  for (size_t i = from; i + 882 <= to; i += 882) {
    int peak = 0;
    for (size_t j = i; j < i + 882; ++j) peak = std::max(peak, std::abs(int{s[j]}));
    peaks.push_back(peak);
  }
  return peaks;
}

TEST_F(SoundGame, AClickedStoneSoundsAfterTheMusic) {
  // The first track at -20 dB, the click at full volume.
  std::ofstream(home_ / "Quillon Software" / "Velmora1.ini")
      << "[Sound Settings ]\nBGMTrack=1\nBGMVolume=-20\nStoneOnOff=1\nStoneVol=0\n";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
  Launch();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main));
  // Three seconds of output, so the music has faded in.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Output()) && fs::file_size(Output()) > 3 * 176400; }, 20s))
      << "the disk output does not grow: " << (fs::exists(Output()) ? fs::file_size(Output()) : 0);
  const size_t clicked_at = Samples().size();
  ASSERT_TRUE(PlayAt(main, g, 3, 3, true, empty));
  ASSERT_TRUE(WaitFor([&] { return Samples().size() > clicked_at + 2 * 88200; }, 10s));
  const std::vector<int16_t> s = Samples();

  // Music before the click: sound all along (digital silence in few
  // 10 ms windows), never loud.
  const std::vector<int> music = Peaks(s, clicked_at - 2 * 88200, clicked_at);
  const int quiet_windows = static_cast<int>(std::count_if(music.begin(), music.end(), [](int p) { return p < 8; }));
  EXPECT_LT(quiet_windows, 10) << "no music before the click";
  EXPECT_LT(*std::max_element(music.begin(), music.end()), 6000) << "the music is louder than its setting";
  // The click: a burst well above the music, a few windows long.
  const std::vector<int> after = Peaks(s, clicked_at, s.size());
  const auto loud = std::find_if(after.begin(), after.end(), [](int p) { return p > 12000; });
  ASSERT_NE(loud, after.end()) << "no click after the stone was placed";
  const int burst = static_cast<int>(std::count_if(loud, after.end(), [](int p) { return p > 6000; }));
  EXPECT_GE(burst, 2);
  EXPECT_LE(burst, 12) << "a click, not a long sound";
}


// Against the computer with the music off: the user's stone and the
// computer's reply each give one click burst, apart in time.
class SoundAgainstComputer : public SoundGame {
 protected:
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=0\nWhitePlayer=1\nBoardSize=0\n"; }
};

// The 16-bit samples of a WAV file's data chunk (nothing when it has none).
std::vector<int16_t> WavSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + word(at + 4)) {
    if (std::string(&bytes[at], 4) != "data") continue;
    const size_t size = std::min<size_t>(word(at + 4), bytes.size() - at - 8);
    std::vector<int16_t> s(size / 2);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = int16_t(uint8_t(bytes[at + 8 + 2 * i]) | uint8_t(bytes[at + 9 + 2 * i]) << 8);
    return s;
  }
  return {};
}

// Samples from the first to the last louder than the threshold (each frame
// counted once: every `step`-th sample, from `from`).
size_t SoundingSpan(const std::vector<int16_t>& s, size_t from, size_t step, int threshold) {
  size_t first = 0, last = 0;
  bool any = false;
  for (size_t i = from; i < s.size(); i += step)
    if (std::abs(int{s[i]}) > threshold) {
      if (!any) first = i;
      any = true;
      last = i;
    }
  return any ? (last - first) / step + 1 : 0;
}

TEST_F(SoundAgainstComputer, TheComputersStoneClicksAsTheUsersDoes) {
  std::ofstream(home_ / "Quillon Software" / "Velmora1.ini")
      << "[Sound Settings ]\nBGMTrack=0\nBGMVolume=0\nStoneOnOff=1\nStoneVol=0\n";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
  Launch();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << Report();
  const unsigned long main = found->first;
  const Grid g = found->second;
  const auto before = Capture(main);
  ASSERT_TRUE(before.has_value());
  const int empty = DiscBrightness(*before, g, 5, 3);
  ClickAt(main, g.X(5), g.Y(5));
  ASSERT_TRUE(AnswerBoxAndConfirmNewGame(main));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Output()) && fs::file_size(Output()) > 176400; }, 20s));
  const size_t clicked_at = Samples().size();
  ASSERT_TRUE(PlayAt(main, g, 3, 3, true, empty));
  // The computer's reply: one white stone on the board.
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(main);
    if (!s) return false;
    const std::string board = ReadBoard(*s, g, empty);
    return std::count(board.begin(), board.end(), 'w') == 1;
  }, 20s)) << "no reply from the computer";
  const size_t replied_at = Samples().size();
  ASSERT_TRUE(WaitFor([&] { return Samples().size() > replied_at + 88200; }, 10s));
  const std::vector<int16_t> s = Samples();
  // Music off: silence but for the clicks. The reply comes within tens of
  // milliseconds, while the first click still sounds: its own click starts
  // the sound again, so the sound lasts longer than one click by the time
  // between them. The click is mono at 44100 Hz, as the output.
  const std::vector<int16_t> click = WavSamples(fs::path(PROGRAM_PATH).parent_path().parent_path() / "Sounds/stone.wav");
  ASSERT_GT(click.size(), 1000u);
  constexpr int kAudible = 300;
  const size_t one = SoundingSpan(click, 0, 1, kAudible);
  const size_t heard = SoundingSpan(s, clicked_at & ~size_t{1}, 2, kAudible);
  const size_t between = (replied_at - clicked_at) / 2;  // frames, at most
  EXPECT_GT(heard, one + 200) << "the computer's stone made no click of its own (" << heard << " frames sounded, "
                              << one << " in a click)";
  EXPECT_LT(heard, one + between + 4410) << "more than two clicks";
}

// SDL's own choice of output on a machine that may have no sound card:
// the program plays silently then and says nothing about it on standard
// error (ALSA alone wrote eight lines for the card it did not find).
TEST_F(SoundGame, WithoutASoundCardNothingIsSaidOfIt) {
  setenv("SDL_AUDIODRIVER", "", 1);
  Launch();
  unsetenv("SDL_AUDIODRIVER");
  const auto found = FindMainWindow();
  ASSERT_TRUE(found.has_value()) << Report();
  EXPECT_EQ(Quit(found->first), std::optional<int>(0));
  std::ifstream log(ErrorLog());
  std::string line, said;
  while (std::getline(log, line))
    if (line.find("ALSA") != std::string::npos || line.find("PCM") != std::string::npos) said += line + "\n";
  EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace e2e
