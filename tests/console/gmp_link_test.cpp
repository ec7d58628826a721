// The modem link over a socat pty pair: a scripted peer that misbehaves in
// the ways the loop must survive, and whole games against GNU Go.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/termios_port.h"
#include "engine/control/M_go.h"
#include "engine/position/Play.h"
#include "engine/boards.h"
#include "engine/console/Gmp.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"
#include "tests/console/pty_pair.h"

namespace {
// Texts handed to the alert listener. In the link tests the loop's thread appends to this list, so
// they read it only after finish() has joined that thread.
std::vector<std::string> alerts;
void keep_alert(const char* text) { alerts.emplace_back(text); }

// Puts the engine's globals into one known state, since they outlive each test. The flag gives the
// engine's colour and the peer takes the other. The alert listener and the key source set here are
// taken down again by the tests or by TearDown.
void engine_on_9x9(bool black) {
  // A static local, so the file is loaded on the first call only; later calls check the remembered
  // result again.
  static const bool keys = load_randfile() == 1;
  ASSERT_TRUE(keys) << "randfile.dat must sit beside the test executable";
  boardsize = 9;
  // Takes no argument, so boardsize has to be set before the call.
  reinit_boardsize();
  play_level = 10;
  set_maxmovestotry();
  alerts.clear();
  alert_listener = keep_alert;
  // Each key the engine asks for is answered with 'y', so no test waits for a person.
  key_source = [] { return int32_t{'y'}; };
  handicap = 0;
  gmp_we_play_black = black;
  gmp_we_play_white = !black;
  gmp_white_bit = 0;
  // Both bits start at 0, as the peer's do. The peer's first command therefore carries 1 and
  // counts as new.
  GMP_our_sequence_ID = GMP_their_sequence_ID = 0;
  // Slot 0 holds the number of moves and the moves follow from slot 1, so a zero here empties the
  // record.
  game_moves[0] = 0;
}

// The engine's end of the line on COM1.
bool open_engine_end(const pty_pair& line) {
  // A port left open would still belong to an earlier pty pair. COM1 must also name this pair's
  // near end before select_comms_port opens it; port 0 there is COM1.
  close_comms_port();
  platform::set_serial_device("COM1", line.near_end());
  comms_port = termios_comms_port();
  return select_comms_port(0, 9600) == 1;
}

// The scripted far end.
class peer {
 public:
  // The far end is opened raw so that packet bytes pass unchanged. A failed open leaves -1, which
  // ok() reports.
  explicit peer(const std::string& path) : fd_(open_raw(path)) {}
  ~peer() { close(); }
  // The destructor closes the descriptor, so a copy would close it a second time.
  peer(const peer&) = delete;
  peer& operator=(const peer&) = delete;
  bool ok() const { return fd_ >= 0; }
  // May be called more than once: -1 marks a closed end. Tests that hang up early call it before
  // the destructor does.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void send_bytes(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // A command takes the next sequence bit; an "ok" keeps it.
  void send(int32_t command, int32_t value) {
    // From 0, a newgame goes out with bit 1 and the next command with 0; an "ok" sent between them
    // changes nothing.
    if (command != GMP_OK) seq_ ^= 1;
    send_bytes(bytes_of(command, value));
  }
  // Encodes with the present bits and leaves them alone. Tests use it to repeat a command under
  // the same sequence bit, or to spoil a packet before sending it.
  std::vector<uint8_t> bytes_of(int32_t command, int32_t value) const {
    uint8_t b[4];
    gmp_encode({seq_, their_, command, value}, b);
    return {b, b + 4};
  }
  // The next whole packet within ms; false when none came.
  bool receive(gmp_packet* p, int ms = 10000) {
    for (;;) {
      // The limit applies to the wait for each byte, so it starts afresh whenever one arrives.
      pollfd f{fd_, POLLIN, 0};
      if (::poll(&f, 1, ms) <= 0) return false;
      uint8_t b;
      if (::read(fd_, &b, 1) != 1) return false;
      // The decoder is a member, so bytes of a packet begun in one call still count in the next.
      if (gmp_decode_byte(decoder_, b, p) == GMP_PACKET) {
        // Kept for bytes_of, which puts the last sequence bit heard into every packet sent.
        their_ = p->sequence;
        return true;
      }
    }
  }
  // Gives -1 when no packet came. Tests call it with a short wait to show that the loop stays
  // silent.
  int32_t next_command(int ms = 10000) {
    gmp_packet p{};
    return receive(&p, ms) ? p.command : -1;
  }
  int32_t seq_ = 0;
  int32_t their_ = 0;

 private:
  int fd_;
  gmp_decoder decoder_;
};

// Runs the real loop on a second thread while the test plays the peer. A test calls start(),
// exchanges packets, then calls finish(), and looks at the record and the alerts only after that,
// because the loop shares the engine's globals.
class GmpLink : public ::testing::Test {
 protected:
  // Starts the loop on its own thread with the engine on the near end.
  void start(bool black, const std::function<void()>& position = {}) {
    ASSERT_TRUE(line_.ready()) << "socat must be installed";
    engine_on_9x9(black);
    // Runs after the reset, so its settings are not overwritten, and before the loop's thread
    // exists, so nothing else touches the globals meanwhile.
    if (position) position();
    ASSERT_TRUE(open_engine_end(line_));
    far_ = std::make_unique<peer>(line_.far_end());
    ASSERT_TRUE(far_->ok());
    // The async policy is needed: a deferred call would not run until get(), and wait_for() would
    // never report it ready.
    result_ = std::async(std::launch::async, [] { return gmp_game_loop(); });
  }
  // The loop's result; the line is hung up first when it has not ended in time.
  int32_t finish(int ms = 10000) {
    if (result_.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready) {
      ADD_FAILURE() << "the loop did not end in time";
      // Losing the line ends a loop that is still waiting, so the get() below can return.
      line_.hang_up();
    }
    // Joins the loop before its port is closed. It also leaves the future invalid, which tells
    // TearDown that nothing is left to stop.
    const int32_t r = result_.get();
    close_comms_port();
    return r;
  }
  void TearDown() override {
    // Still valid only when a test left early, for example on a failed ASSERT. The loop must end
    // before the listeners are cleared and the line goes away.
    if (result_.valid()) {
      line_.hang_up();
      result_.wait();
    }
    close_comms_port();
    alert_listener = nullptr;
    key_source = nullptr;
  }
  // Members are destroyed in reverse order, so the line outlives the peer and the loop's result.
  pty_pair line_;
  std::unique_ptr<peer> far_;
  std::future<int32_t> result_;
};

// Looks for a part of the text, since an alert may go on with the device and the reason in
// brackets.
bool alerted(const std::string& text) {
  for (const auto& a : alerts)
    if (a.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(GmpLink, DenyFromThePeerEndsTheLoopWithAnError) {
  start(false);
  far_->send(GMP_DENY, 0);
  EXPECT_EQ(finish(), 1);
  EXPECT_TRUE(alerted("I can't handle denials!!"));
}

TEST_F(GmpLink, UnknownCommandIsDenied) {
  start(false);
  far_->send(7, 0);
  EXPECT_EQ(far_->next_command(), GMP_DENY);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
}

TEST_F(GmpLink, WhiteWaitsAfterNewgameAndARepeatedMoveIsOnlyAcknowledged) {
  start(false);
  far_->send(GMP_NEWGAME, 0);
  EXPECT_EQ(far_->next_command(), GMP_OK);
  // Playing white, the engine does not move first.
  EXPECT_EQ(far_->next_command(300), -1);
  // A point's value is 9 * (row - 1) + column on this board: E5 is 9 * 4 + 5 = 41. The board takes
  // 1 to 81, and 0 is a pass.
  const int32_t e5 = 9 * 4 + 5;
  far_->send(GMP_MOVE, e5);
  gmp_packet p{};
  ASSERT_TRUE(far_->receive(&p));
  EXPECT_EQ(p.command, GMP_OK);
  ASSERT_TRUE(far_->receive(&p));
  EXPECT_EQ(p.command, GMP_MOVE);
  EXPECT_TRUE(p.value & GMP_WHITE_MOVE);
  far_->send(GMP_OK, 0x3FF);
  // The same move again, same sequence bit: acknowledged, not played.
  far_->send_bytes(far_->bytes_of(GMP_MOVE, e5));
  EXPECT_EQ(far_->next_command(), GMP_OK);
  EXPECT_EQ(far_->next_command(300), -1);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  // Black's E5 and white's reply; the repeated packet added no third move.
  EXPECT_EQ(game_moves[0], 2);
  EXPECT_EQ(game_colours[1], BLACK);
  // The engine numbers its cells row * stride + column, both from 1.
  EXPECT_EQ(game_moves[1], 5 * stride + 5);
}

TEST_F(GmpLink, BrokenPacketsAndTextAreSkipped) {
  start(false);
  std::vector<uint8_t> bad = far_->bytes_of(GMP_QUERY, GMP_QUERY_COLOUR);
  bad[0] ^= 1;  // the checksum no longer fits
  // Goes round send(), so the sequence bit does not move and the intact query below is the first
  // new command.
  far_->send_bytes(bad);
  far_->send_bytes({'G', 'N', 'U', '\n'});
  EXPECT_EQ(far_->next_command(300), -1);
  // The same query, now whole, is answered: the decoder finds the start of a packet again after
  // the noise.
  far_->send(GMP_QUERY, GMP_QUERY_COLOUR);
  gmp_packet p{};
  ASSERT_TRUE(far_->receive(&p));
  EXPECT_EQ(p.command, GMP_ANSWER);
  EXPECT_EQ(p.value, 1);  // we play white
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
}

TEST_F(GmpLink, MoveOffTheBoardIsDenied) {
  start(false);
  far_->send(GMP_NEWGAME, 0);
  EXPECT_EQ(far_->next_command(), GMP_OK);
  // The first value past the last point, 9 * 9 = 81.
  far_->send(GMP_MOVE, 82);
  EXPECT_EQ(far_->next_command(), GMP_DENY);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(game_moves[0], 0);
}

TEST_F(GmpLink, MoveOnAnOccupiedPointIsDenied) {
  start(false);
  far_->send(GMP_NEWGAME, 0);
  EXPECT_EQ(far_->next_command(), GMP_OK);
  const int32_t e5 = 9 * 4 + 5;
  far_->send(GMP_MOVE, e5);
  EXPECT_EQ(far_->next_command(), GMP_OK);
  // Both replies to the first move are read here, or the check below would meet this move instead
  // of the denial.
  EXPECT_EQ(far_->next_command(), GMP_MOVE);
  far_->send(GMP_OK, 0x3FF);
  far_->send(GMP_MOVE, e5);  // a new command on the same point
  EXPECT_EQ(far_->next_command(), GMP_DENY);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(game_moves[0], 2);
}

// The peer (black) fills the top-left corner that white's stones close: a
// suicide is against the rules of the link's games, so it is denied and the
// board stays the record's.
TEST_F(GmpLink, SuicideIsDeniedWithTheBoardAsItWas) {
  start(false, [] {
    // White on (1,2) and (2,1) holds both neighbours of the corner (1,1), so a black stone there
    // has no liberty and captures nothing.
    ASSERT_EQ(play_game_move(WHITE, 1 * stride + 2), 1);
    ASSERT_EQ(play_game_move(WHITE, 2 * stride + 1), 1);
  });
  const int32_t corner = 1 * stride + 1;  // the 9x9 board's
  uint8_t before[BOARD_CELLS];
  // Copied before the move is sent. The comparison at the end covers every cell, not just the
  // corner.
  std::memcpy(before, BD, sizeof before);
  far_->send(GMP_MOVE, gmp_point_value(corner));
  EXPECT_EQ(far_->next_command(), GMP_DENY);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(game_moves[0], 2);
  EXPECT_EQ(BD[corner], EMPTY);
  EXPECT_EQ(std::memcmp(before, BD, sizeof before), 0);
}

TEST_F(GmpLink, HangUpEndsTheLoopWithAnError) {
  start(false);
  far_->close();
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_TRUE(alerted("The serial link is lost"));
}

TEST_F(GmpLink, BlackStartsWithNewgameAndMovesAfterTheOk) {
  start(true);
  EXPECT_EQ(far_->next_command(), GMP_NEWGAME);
  EXPECT_EQ(far_->next_command(300), -1);
  far_->send(GMP_OK, 0x3FF);
  gmp_packet p{};
  ASSERT_TRUE(far_->receive(&p));
  EXPECT_EQ(p.command, GMP_MOVE);
  EXPECT_FALSE(p.value & GMP_WHITE_MOVE);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(game_moves[0], 1);
}

// Each query of the protocol and the answer that both sides' settings give
// (0: not known).
struct query_row {
  int32_t query;
  const char* what;
  int32_t white_9x9, black_19x19_handicap_3;
};
// No handicap is answered as 1, and three stones as 3. The last row sends 11 + 256 = 267; cut down
// to its low byte it would be 11 and get the colour, so the 0 shows that the whole value is looked
// at.
const query_row kQueries[] = {
    {0, "game", 0, 0},
    {1, "buffer size", 0, 0},
    {2, "protocol version", 0, 0},
    {3, "number of stones", 0, 0},
    {4, "black's time spent", 0, 0},
    {5, "white's time spent", 0, 0},
    {6, "character set", 0, 0},
    {7, "rules: 1 Japanese", 1, 1},
    {8, "handicap: 1 none, else the stones", 1, 3},
    {9, "board size", 9, 19},
    {10, "time limit", 0, 0},
    {11, "our colour: 1 white, 2 black", 1, 2},
    {12, "who are you", 0, 0},
    {13, "no such query", 0, 0},
    {11 | 0x100, "the colour with a high bit", 0, 0},
};

class GmpQueries : public GmpLink, public ::testing::WithParamInterface<bool> {};

TEST_P(GmpQueries, EachQueryGetsTheAnswerOfTheProgramsSettings) {
  const bool black = GetParam();
  // start() has already set up 9x9, so the black case changes the size and the handicap
  // afterwards.
  start(black, [black] {
    if (!black) return;
    boardsize = 19;
    reinit_boardsize();
    handicap = 3;
  });
  // Black opens with its newgame; the queries come before the peer's "ok".
  if (black) {
    EXPECT_EQ(far_->next_command(), GMP_NEWGAME);
  }
  for (const auto& row : kQueries) {
    SCOPED_TRACE(row.what);
    // Each send() flips the sequence bit, so no query is taken for a repeat of the one before.
    far_->send(GMP_QUERY, row.query);
    gmp_packet p{};
    ASSERT_TRUE(far_->receive(&p));
    EXPECT_EQ(p.command, GMP_ANSWER);
    EXPECT_EQ(p.value, black ? row.black_19x19_handicap_3 : row.white_9x9);
  }
  // Answers are no moves: nothing more comes.
  EXPECT_EQ(far_->next_command(300), -1);
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  EXPECT_EQ(game_moves[0], black ? 3 : 0);  // the handicap stones only
}

INSTANTIATE_TEST_SUITE_P(EachColour, GmpQueries, ::testing::Values(false, true),
                         [](const auto& colour) { return colour.param ? "EngineBlack19x19" : "EngineWhite9x9"; });

// The peer's packets (each with the commands it waits for in reply), then
// it hangs up: the alert says what it last sent, or that the line is lost
// when its last word was an "ok".
struct step_out {
  int32_t command, value;
  std::vector<int32_t> replies;
};
struct hang_up_case {
  const char* name;
  std::vector<step_out> steps;
  const char* alert;
};
const int32_t kE5 = 9 * 4 + 5;
// Only the last packet decides the text: the rules query replaces the newgame sent before it. An
// answer of 0 is told as "we did not know", and a refused move such as 82 by its bare value.
const hang_up_case kHangUps[] = {
    {"Silent", {}, "The serial link is lost"},
    {"AfterItsNewgame", {{GMP_NEWGAME, 0, {GMP_OK}}}, "The peer ended the game after its newgame"},
    {"AfterTheBoardSize",
     {{GMP_QUERY, 9, {GMP_ANSWER}}},
     "The peer ended the game after its query of the board size (we answered 9)"},
    {"AfterTheTimeLimit",
     {{GMP_QUERY, 10, {GMP_ANSWER}}},
     "The peer ended the game after its query of the time limit (we did not know)"},
    {"AfterTheRules",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_QUERY, 7, {GMP_ANSWER}}},
     "The peer ended the game after its query of the rules (we answered Japanese)"},
    {"AfterItsMove",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_MOVE, kE5, {GMP_OK, GMP_MOVE}}},
     "The peer ended the game after its move E5"},
    {"AfterARefusedMove",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_MOVE, 82, {GMP_DENY}}},
     "The peer ended the game after its move 82, which we refused"},
    {"AfterItsPass",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_MOVE, 0, {GMP_OK, GMP_MOVE}}},
     "The peer ended the game after its pass"},
    {"AfterItsTakeBack",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_TAKEBACK, 1, {GMP_DENY}}},
     "The peer ended the game after its take-back, which we refused"},
    {"SilentAfterItsOk",
     {{GMP_NEWGAME, 0, {GMP_OK}}, {GMP_MOVE, kE5, {GMP_OK, GMP_MOVE}}, {GMP_OK, 0x3FF, {}}},
     "The serial link is lost"},
};

// GoogleTest finds this by its argument type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const hang_up_case& c, std::ostream* os) { *os << c.name; }

class GmpHangUp : public GmpLink, public ::testing::WithParamInterface<hang_up_case> {};

TEST_P(GmpHangUp, TheAlertSaysWhatThePeerLastSent) {
  start(false);
  for (const auto& s : GetParam().steps) {
    far_->send(s.command, s.value);
    // Replies are read in the order listed, so the loop has dealt with one step before the next is
    // sent.
    for (const int32_t reply : s.replies) ASSERT_EQ(far_->next_command(), reply);
  }
  // The loop has nothing more to say before the hang-up.
  EXPECT_EQ(far_->next_command(200), -1);
  far_->close();
  line_.hang_up();
  EXPECT_EQ(finish(), 1);
  // Compares the whole list, so a second alert would fail as well.
  EXPECT_EQ(alerts, std::vector<std::string>{GetParam().alert});
}

INSTANTIATE_TEST_SUITE_P(LastPacket, GmpHangUp, ::testing::ValuesIn(kHangUps),
                         [](const auto& c) { return std::string(c.param.name); });

// Calls the port functions directly on the test's thread, with no loop running. COM1 is a working
// line and COM2 a path that does not exist, so each refusal has one cause.
TEST(SerialPort, RefusesUnknownPortsRatesAndDevices) {
  pty_pair line;
  ASSERT_TRUE(line.ready()) << "socat must be installed";
  alerts.clear();
  alert_listener = keep_alert;
  comms_port = termios_comms_port();
  platform::set_serial_device("COM1", line.near_end());
  platform::set_serial_device("COM2", line.dir() + "/none");
  struct refusal {
    int32_t port, rate;
    const char* alert;
  } cases[] = {{2, 9600, "Bad port"},
               {0, 12345, "Comms setup goof 2"},
               {1, 9600, "Cannot open COMMS PORT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    close_comms_port();
    alerts.clear();
    EXPECT_EQ(select_comms_port(c.port, c.rate), 0);
    EXPECT_TRUE(alerted(c.alert));
    EXPECT_EQ(comms_open, 0);
  }
  // Devices that are no serial line: the alert's text, the device and the
  // system's reason.
  std::ofstream(line.dir() + "/plain") << "text";
  std::ofstream(line.dir() + "/locked") << "text";
  ::chmod((line.dir() + "/locked").c_str(), 0);
  // Root may open a file whatever its mode, so there the locked file fails one step later, when it
  // turns out to be no terminal.
  const bool root = ::geteuid() == 0;
  const struct {
    std::string device, alert;
  } devices[] = {
      {line.dir() + "/none", "Cannot open COMMS PORT (" + line.dir() + "/none: No such file or directory)"},
      {line.dir(), "Cannot open COMMS PORT (" + line.dir() + ": Is a directory)"},
      {line.dir() + "/plain", "Comms setup goof 1 (" + line.dir() + "/plain: Inappropriate ioctl for device)"},
      {line.dir() + "/locked", root ? "Comms setup goof 1 (" + line.dir() + "/locked: Inappropriate ioctl for device)"
                                    : "Cannot open COMMS PORT (" + line.dir() + "/locked: Permission denied)"},
      {"/dev/zero", "Comms setup goof 1 (/dev/zero: Inappropriate ioctl for device)"},
  };
  for (const auto& d : devices) {
    SCOPED_TRACE(d.device);
    close_comms_port();
    platform::set_serial_device("COM2", d.device);
    alerts.clear();
    EXPECT_EQ(select_comms_port(1, 9600), 0);
    EXPECT_EQ(alerts, std::vector<std::string>{d.alert});
  }
  alerts.clear();
  close_comms_port();
  // COM1 names a good device here, which leaves the rate as the only thing to refuse.
  platform::set_serial_device("COM1", line.near_end());
  EXPECT_EQ(select_comms_port(0, 12345), 0);
  EXPECT_TRUE(alerted("Comms setup goof 2 (" + line.near_end() + ": the rate 12345 is not one the line takes)"));
  alerts.clear();
  // This call counts ports from 1, while select_comms_port counts from 0.
  EXPECT_EQ(open_comms_port(3, 9600), 0);
  EXPECT_TRUE(alerted("Bad comms port (3), I only know about 1 & 2"));
  // After all the refusals a good port and rate still open.
  EXPECT_EQ(select_comms_port(0, 2400), 1);
  close_comms_port();
  alert_listener = nullptr;
}

// ---- Against GNU Go ----------------------------------------------------------------
std::string gnugo_path() {
  for (const char* p : {"/usr/games/gnugo", "/usr/bin/gnugo"})
    if (access(p, X_OK) == 0) return p;
  return "";
}

// The moves of an SGF record as "B[xy]" strings ("B[]" a pass).
std::vector<std::string> sgf_moves(const std::string& text) {
  std::vector<std::string> moves;
  for (size_t i = 0; (i = text.find(';', i)) != std::string::npos; ++i) {
    size_t j = i + 1;
    while (j < text.size() && (text[j] == '\n' || text[j] == ' ')) ++j;
    // Only nodes that begin with B[ or W[ are moves, which passes over the root node with its game
    // properties.
    if (j + 1 < text.size() && (text[j] == 'B' || text[j] == 'W') && text[j + 1] == '[') {
      const size_t end = text.find(']', j);
      if (end == std::string::npos) break;
      moves.push_back(text.substr(j, end - j + 1));
    }
  }
  return moves;
}

// Writes the engine's record in the form sgf_moves gives, so the two lists compare directly. Cell
// 5 * stride + 5 becomes "ee", column before row, and a pass, stored as 0, leaves the brackets
// empty.
std::vector<std::string> engine_moves() {
  std::vector<std::string> moves;
  for (int32_t i = 1; i <= game_moves[0]; ++i) {
    std::string m = game_colours[i] == BLACK ? "B[" : "W[";
    if (const int32_t p = game_moves[i]) {
      m += static_cast<char>('a' + p % stride - 1);
      m += static_cast<char>('a' + p / stride - 1);
    }
    moves.push_back(m + "]");
  }
  return moves;
}

// sgmp asks only the colour and the handicap; full gmp asks the rules, the
// board size and the handicap too, and gives up on "not known".
struct gnugo_game {
  bool engine_black;
  const char* mode;
};

void PrintTo(const gnugo_game& g, std::ostream* os) {
  *os << (g.engine_black ? "engine black, " : "engine white, ") << g.mode;
}

class GnuGoGame : public ::testing::TestWithParam<gnugo_game> {};

// Plays the engine's loop against a real GNU Go process and compares both records. The child is
// forked before the loop's thread starts, and its SGF file is read only after it has exited.
TEST_P(GnuGoGame, WholeGameEndsOnTwoPassesWithTheSameRecord) {
  const bool engine_black = GetParam().engine_black;
  const std::string gnugo = gnugo_path();
  if (gnugo.empty()) GTEST_SKIP() << "gnugo is not installed";
  pty_pair line;
  ASSERT_TRUE(line.ready()) << "socat must be installed";
  engine_on_9x9(engine_black);
  const std::string sgf = line.dir() + "/game.sgf";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open_raw(line.far_end());
    // GNU Go speaks the protocol on its standard input and output, so both become the far end of
    // the line.
    dup2(fd, 0);
    dup2(fd, 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    // The colour named here is GNU Go's own, the opposite of the engine's.
    execl(gnugo.c_str(), "gnugo", "--mode", GetParam().mode, "--boardsize", "9", "--color", engine_black ? "white" : "black",
          "--level", "1", "-o", sgf.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the parent's cleanup, which this copy of the
    // process must not run.
    _exit(127);
  }
  ASSERT_TRUE(open_engine_end(line));
  auto result = std::async(std::launch::async, [] { return gmp_game_loop(); });
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the game did not end in time";
    line.hang_up();
  }
  // 0 is the normal end of a game; a lost line or a denial gives 1.
  EXPECT_EQ(result.get(), 0);
  // In full GMP GNU Go waits for the line to close after the game.
  close_comms_port();
  line.hang_up();
  EXPECT_EQ(wait_child(pid, 20000), 0) << "GNU Go's exit status";
  std::ifstream in(sgf);
  std::stringstream text;
  text << in.rdbuf();
  const auto theirs = sgf_moves(text.str());
  const auto ours = engine_moves();
  EXPECT_GE(ours.size(), 4u);
  EXPECT_EQ(theirs, ours);
  // The checks below index the last two moves, so a shorter record has to stop the test here.
  ASSERT_GE(ours.size(), 2u);
  // Dropping the colour letter leaves "[]" for a pass by either side.
  EXPECT_EQ(ours[ours.size() - 1].substr(1), "[]");
  EXPECT_EQ(ours[ours.size() - 2].substr(1), "[]");
  EXPECT_EQ(ours[0][0], 'B');
  alert_listener = nullptr;
  key_source = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EachColour, GnuGoGame,
                         ::testing::Values(gnugo_game{true, "sgmp"}, gnugo_game{false, "sgmp"},
                                           gnugo_game{true, "gmp"}, gnugo_game{false, "gmp"}),
                         [](const auto& g) {
                           // Test names may hold only letters, digits and underscores, so the mode
                           // is turned into a suffix.
                           return std::string(g.param.engine_black ? "EngineBlack" : "EngineWhite") +
                                  (std::string(g.param.mode) == "gmp" ? "FullGmp" : "");
                         });
}  // namespace
