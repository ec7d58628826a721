// End to end, the sound: the program started with SDL's "disk" output, so
// everything it plays lands in a file of 16-bit stereo at 44100 Hz. The
// music plays from the start (quietly, by its setting); a stone placed by
// a click shows as a loud, short burst after it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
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

// Where a click starts: a 10 ms window well above the music's level and
// at least half again as loud as the window before it (a click that starts
// again while the last one fades rises anew).
std::vector<size_t> Attacks(const std::vector<int>& peaks, int threshold) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < peaks.size(); ++i) {
    const int before = i > 0 ? peaks[i - 1] : 0;
    if (peaks[i] > threshold && 2 * peaks[i] > 3 * before) starts.push_back(i);
  }
  return starts;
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
  const std::vector<int> peaks = Peaks(s, clicked_at, s.size());
  // Music off: silence but for the clicks. The reply comes within tens of
  // milliseconds, so its click may start while the first one fades.
  std::ostringstream windows;
  for (size_t i = 0; i < peaks.size(); ++i)
    if (peaks[i] > 100) windows << ' ' << i << ':' << peaks[i];
  const std::string loud = windows.str();
  const std::vector<size_t> attacks = Attacks(peaks, 12000);
  ASSERT_EQ(attacks.size(), 2u) << "one click for the user's stone and one for the computer's; loud windows:" << loud;
  EXPECT_LT(*std::max_element(peaks.begin(), peaks.begin() + static_cast<long>(attacks[0])), 100) << loud;
  // Each click dies away: no long sound after the second one.
  const int tail = static_cast<int>(std::count_if(peaks.begin() + static_cast<long>(attacks[1]), peaks.end(),
                                                  [](int p) { return p > 6000; }));
  EXPECT_LE(tail, 12) << loud;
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
