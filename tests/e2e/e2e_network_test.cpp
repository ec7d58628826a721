// End to end, a network game between two copies of the program on one
// display, each with a settings folder of its own: both open a saved game
// that carries the network bit, end its set-up and go through the
// "Network Game" wizard by keys (one hosts with nigiri, the other joins
// over 127.0.0.1); then a game by clicks and keys on both sides, both
// boards read back after every step; and the host is told when the guest's
// process dies, and offered to save the game first. A Take Back of the
// guest's on the host's turn is refused with a word why. The New Game settings
// of both copies (the saved game's players, which the New Game dialog
// offers, and the settings file) say "Computer" for both colours: in a
// network game the two players are the two people all the same, so no
// engine stone ever appears and the two boards and move lists stay the
// same.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace e2e {
namespace {

// A TCP port that nothing listens on now (the kernel's choice).
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// One copy of the program: its process, main window and board.
struct Copy {
  const char* who = "";
  pid_t pid = -1;
  unsigned long main = 0;
  Grid g;
  int empty = 0;  // brightness of an empty point
};

class NetworkGame : public EndToEnd {
 protected:
  // Room for the two main windows side by side.
  std::string Screen() const override { return "2560x1024x24"; }
  std::string Settings() const override { return "[Game Settings]\nBlackPlayer=1\nWhitePlayer=1\nBoardSize=0\n"; }

  // The copy's main window moved to x, its board and its empty point.
  bool FindBoard(Copy& c, int x) {
    const auto found = FindMainWindow(9, 30s, c.pid);
    if (!found) return false;
    c.main = found->first;
    Xdo("windowmove " + std::to_string(c.main) + " " + std::to_string(x) + " 0");
    std::optional<Grid> grid;
    if (!WaitFor([&] {
          const auto at = WindowPosition(c.main);
          return at && at->first >= x && at->first < x + 40 && (grid = SteadyGrid(c.main, 9)).has_value();
        }))
      return false;
    c.g = *grid;
    const auto s = Capture(c.main);
    if (!s) return false;
    c.empty = DiscBrightness(*s, c.g, 5, 3);
    return true;
  }

  // A new game from the loaded one (which starts in set-up), then End
  // Setup on the set-up toolbar; black moves first. The wizard, or 0.
  unsigned long EndSetup(const Copy& c) {
    if (!Key(c.main, "ctrl+n")) return 0;
    const unsigned long dialog = FindWindow("New Game", 10s, c.pid);
    if (dialog == 0 || !WaitFor([&] {
          if (WindowGone(dialog, "^New Game$")) return true;
          if (Xdo("windowfocus --sync " + std::to_string(dialog))) Xdo("key Return");
          return WaitFor([&] { return WindowGone(dialog, "^New Game$"); }, 2s);
        }, 20s))
      return 0;
    const auto strip = ReadStrip(fs::path(PROGRAM_PATH).parent_path() / "bitmap187.bmp");
    if (!strip) return 0;
    std::optional<std::pair<int, int>> end_setup;
    if (!WaitFor([&] {
          const auto s = Capture(c.main);
          return s && (end_setup = FindToolImage(*s, *strip, 0, 34, 34)).has_value();
        }))
      return 0;
    ClickAt(c.main, end_setup->first, end_setup->second);
    const unsigned long first = FindMessageBox(c.main, 20s, c.pid);
    if (first == 0 || !AnswerMessageBox(first)) return 0;
    return FindWindow("Network Game", 10s, c.pid);
  }

  // The window's picture unchanged for half a second: a wizard page shown
  // whole, its buttons set (a loaded machine may paint it in pieces).
  bool Settled(unsigned long window) {
    std::optional<Shot> last;
    int same = 0;
    return WaitFor([&] {
      std::optional<Shot> now = Capture(window);
      same = now && last && *now == *last ? same + 1 : 0;
      last = std::move(now);
      return same >= 5;
    }, 10s, 100ms);
  }
  // A key for the settled wizard page, which changes its picture.
  bool WizardKey(unsigned long wizard, const std::string& key) { return Settled(wizard) && KeyChangesWindow(wizard, key); }
  // Finish (Alt+F) on the settled last page, pressed again should it be
  // lost, until the wizard has gone.
  bool Finish(unsigned long wizard) {
    if (!Settled(wizard)) return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (WindowGone(wizard, "^Network Game$")) return true;
      Key(wizard, "alt+f");
      if (WaitFor([&] { return WindowGone(wizard, "^Network Game$"); }, 3s)) return true;
    }
    return false;
  }

  // The wizard's first page: TCP/IP, then the address typed into its prompt.
  bool Connection(const Copy& c, unsigned long wizard, const std::string& address) {
    if (!Settled(wizard) || !Key(wizard, "Return")) return false;
    const unsigned long prompt = FindMessageBox(c.main, 10s, c.pid);
    if (prompt == 0 || !Key(prompt, "ctrl+a") || !Xdo("type --delay 20 '" + address + "'") || !Key(prompt, "Return"))
      return false;
    return WaitFor([&] { return WindowGone(prompt); });
  }

  // The copy's board, read back.
  std::string Board(const Copy& c) {
    const auto s = Capture(c.main);
    return s ? ReadBoard(*s, c.g, c.empty) : "?";
  }
  // Both boards show this, as far as the screens go.
  bool BothShow(const Copy& a, const Copy& b, const std::string& expected) {
    return WaitFor([&] { return Board(a) == expected && Board(b) == expected; });
  }

  // The stones of the copy's move list, read from two on (-1: fewer).
  int Listed(const Copy& c) {
    const auto s = Capture(c.main);
    const auto d = s ? FindDiscs(*s, c.g.left) : std::nullopt;
    return d ? d->count : -1;
  }
  // Both boards show this and both move lists hold the same lines (n of
  // them unless n is 0), and a moment later still: no engine answers for
  // anyone.
  bool InStep(const Copy& a, const Copy& b, const std::string& expected, int n) {
    const int listed = n >= 2 ? n : -1;
    auto same = [&] {
      const int in_a = Listed(a);
      return Board(a) == expected && Board(b) == expected && in_a == Listed(b) && (n == 0 || in_a == listed);
    };
    if (!WaitFor(same)) return false;
    std::this_thread::sleep_for(700ms);
    return same();
  }

  // What both copies show, for a failure's message.
  std::string State(const Copy& a, const Copy& b) {
    return std::string(a.who) + " " + Board(a) + " listing " + std::to_string(Listed(a)) + "; " + b.who + " " + Board(b) +
           " listing " + std::to_string(Listed(b));
  }

  // The message box of the copy answered by its default button.
  bool Answer(const Copy& c) {
    const unsigned long box = FindMessageBox(c.main, 20s, c.pid);
    return box != 0 && AnswerMessageBox(box);
  }
};

TEST_F(NetworkGame, TwoCopiesPlayByClicksAndTheHostSeesTheGuestLeave) {
  // The saved game, by the program's own writer, with two computer players.
  const fs::path tool = NETWORK_GAME_TOOL;
  const fs::path fixture = home_ / "network.vlm";
  ASSERT_EQ(std::system(("cd '" + tool.parent_path().string() + "' && '" + tool.string() + "' '" + fixture.string() +
                         "' 9 computers 2>>'" + ErrorLog().string() + "'")
                            .c_str()),
            0);
  const int port = FreePort();
  ASSERT_GT(port, 0);
  const std::string address = "127.0.0.1:" + std::to_string(port);

  // The host: the network bit makes End Setup run the wizard.
  Copy host, guest;
  host.who = "host";
  guest.who = "guest";
  Launch({fixture.string()});
  host.pid = pid_;
  ASSERT_TRUE(FindBoard(host, 0)) << "no board of the host; " << Report();
  const unsigned long host_wizard = EndSetup(host);
  ASSERT_NE(host_wizard, 0u) << "no wizard at the host's End Setup; " << Report();
  ASSERT_TRUE(Connection(host, host_wizard, address));
  // Host a new game (the first choice), playing black, with nigiri.
  ASSERT_TRUE(WizardKey(host_wizard, "alt+n")) << "no session page";
  ASSERT_TRUE(WizardKey(host_wizard, "alt+n")) << "the nigiri box did not change";
  ASSERT_TRUE(Finish(host_wizard)) << "the host's wizard stayed";

  // The guest joins the session found at that address.
  guest.pid = LaunchAnother({fixture.string()}, {}, home_ / "guest");
  ASSERT_GT(guest.pid, 0);
  ASSERT_TRUE(FindBoard(guest, 1290)) << "no board of the guest; " << Report();
  const unsigned long guest_wizard = EndSetup(guest);
  ASSERT_NE(guest_wizard, 0u) << "no wizard at the guest's End Setup; " << Report();
  ASSERT_TRUE(Connection(guest, guest_wizard, address));
  ASSERT_TRUE(WizardKey(guest_wizard, "alt+j")) << "Join was not chosen";
  ASSERT_TRUE(WizardKey(guest_wizard, "alt+n")) << "no session page";
  ASSERT_TRUE(Finish(guest_wizard)) << "the guest's wizard stayed";

  // Nigiri: the host guesses the parity of the guest's stones and is told
  // the outcome; then the guest is told.
  ASSERT_TRUE(Answer(host)) << "no nigiri question at the host; " << Report();
  ASSERT_TRUE(Answer(host)) << "no nigiri outcome at the host; " << Report();
  ASSERT_TRUE(Answer(guest)) << "no nigiri outcome at the guest; " << Report();

  // Black moves first: the copy whose click at (3, 3) takes plays black
  // (a click out of turn does nothing).
  std::string expected(81, '.');
  auto at = [&](int x, int y) -> char& { return expected[BoardIndex(host.g, x, y)]; };
  Copy* black = &host;
  Copy* white = &guest;
  ClickAt(host.main, host.g.X(3), host.g.Y(3));
  const bool host_black = WaitFor([&] {
    const auto s = Capture(host.main);
    return s && DiscBrightness(*s, host.g, 3, 3) < host.empty - 30;
  }, 5s);
  if (!host_black) {
    std::swap(black, white);
    ASSERT_TRUE(PlayAt(black->main, black->g, 3, 3, true, black->empty)) << "neither side could move; " << Report();
  }
  at(3, 3) = 'b';
  ASSERT_TRUE(InStep(host, guest, expected, 1)) << State(host, guest);
  SCOPED_TRACE(std::string("black is the ") + black->who);
  // A click out of turn changes nothing on either side.
  ClickAt(black->main, black->g.X(5), black->g.Y(5));
  ASSERT_TRUE(PlayAt(white->main, white->g, 7, 7, false, white->empty));
  at(7, 7) = 'w';
  ASSERT_TRUE(InStep(host, guest, expected, 2)) << State(host, guest);
  // The guest's Take Back (Page Up) on the host's turn: the guest is told
  // why, and nothing changes on either side.
  auto take_back_out_of_turn = [&](int listed) {
    ASSERT_TRUE(Key(guest.main, "Prior"));
    ASSERT_TRUE(Answer(guest)) << "the guest was not told why; " << Report();
    ASSERT_TRUE(InStep(host, guest, expected, listed)) << State(host, guest);
  };
  if (black == &host) {
    ASSERT_NO_FATAL_FAILURE(take_back_out_of_turn(2));
  }
  ASSERT_TRUE(PlayAt(black->main, black->g, 3, 7, true, black->empty));
  at(3, 7) = 'b';
  ASSERT_TRUE(InStep(host, guest, expected, 3)) << State(host, guest);
  if (black == &guest) {
    ASSERT_NO_FATAL_FAILURE(take_back_out_of_turn(3));
  }

  // White passes (Ctrl+P): black is told.
  ASSERT_TRUE(Key(white->main, "ctrl+p"));
  ASSERT_TRUE(Answer(*black)) << "black was not told of the pass; " << Report();
  // Black takes back (Page Up): the pass and black's own last move go, on
  // both sides, so black is to move again.
  ASSERT_TRUE(Key(black->main, "Prior"));
  // (The lines taken back stay listed until the next move.)
  at(3, 7) = '.';
  ASSERT_TRUE(InStep(host, guest, expected, 0)) << State(host, guest);
  ASSERT_TRUE(PlayAt(black->main, black->g, 7, 3, true, black->empty));
  at(7, 3) = 'b';
  ASSERT_TRUE(InStep(host, guest, expected, 3)) << State(host, guest);
  ASSERT_TRUE(PlayAt(white->main, white->g, 5, 7, false, white->empty));
  at(5, 7) = 'w';
  ASSERT_TRUE(InStep(host, guest, expected, 4)) << State(host, guest);

  // Go to: black chooses line 1 of its move list. Both go to move 1 and,
  // as white would be to move, one step on (the rule seen from black): the
  // first two stones.
  std::optional<Discs> discs;
  ASSERT_TRUE(WaitFor([&] {
    const auto s = Capture(black->main);
    return s && (discs = FindDiscs(*s, black->g.left)) && discs->count == 4;
  })) << "move list discs: " << (discs ? discs->count : -1);
  ClickAt(black->main, discs->x + 30, discs->y);
  std::string at_two(81, '.');
  at_two[BoardIndex(host.g, 3, 3)] = 'b';
  at_two[BoardIndex(host.g, 7, 7)] = 'w';
  ASSERT_TRUE(BothShow(host, guest, at_two)) << State(host, guest);
  // Black goes to the end (End): the whole game again on both.
  ASSERT_TRUE(Key(black->main, "End"));
  ASSERT_TRUE(InStep(host, guest, expected, 4)) << State(host, guest);

  // The guest's process dies: the host is told ("Your opponent has
  // disconnected."), asked whether to save the game (Yes, as an SGF file
  // named in the save prompt), and is left with a fresh local game.
  KillAnother(guest.pid);
  ASSERT_TRUE(Answer(host)) << "the host was not told; " << Report();
  ASSERT_TRUE(Answer(host)) << "no save question at the host; " << Report();
  const unsigned long prompt = FindWindow("Save As", 20s, host.pid);
  ASSERT_NE(prompt, 0u) << "Yes showed no save prompt; " << Report();
  const fs::path saved = home_ / "left.sgf";
  ASSERT_TRUE(Key(prompt, "ctrl+a"));
  ASSERT_TRUE(Xdo("type --delay 20 '" + saved.string() + "'"));
  ASSERT_TRUE(Key(prompt, "Return"));
  EXPECT_TRUE(WaitFor([&] { return Board(host) == std::string(81, '.'); })) << Board(host);
  ASSERT_TRUE(fs::exists(saved)) << Report();
  // The file's moves in order, as played (column letter, then row from the top).
  std::ifstream in(saved);
  std::stringstream text;
  text << in.rdbuf();
  const std::string sgf = text.str();
  std::string moves;
  const std::regex move(";\\s*([BW])\\[([a-s]{2})\\]");
  for (auto it = std::sregex_iterator(sgf.begin(), sgf.end(), move); it != std::sregex_iterator(); ++it)
    moves += (*it)[1].str() + (*it)[2].str() + " ";
  EXPECT_EQ(moves, "Bcc Wgg Bgc Weg ") << sgf;
}

}  // namespace
}  // namespace e2e
