// A peer that is not a copy of the program: every malformed message is
// dropped with the game as it was, game messages that look like the
// layer's system messages are only game messages, a frame too long ends
// the connection, and half frames wait for the rest. Also what the wire
// carries for a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "res/resource.h"
#include "tests/net/two_copies.h"

namespace {

using net::SetU32;

// Builds a message of exactly `size` zeroed bytes with the id in its first word and the given
// words at their byte offsets. A word that would not fit whole is left out, so the same builders
// can make short messages: with 19 bytes, a move's point at offset 16 would need byte 20 and is
// skipped.
std::vector<uint8_t> Msg(uint32_t id, size_t size, std::initializer_list<std::pair<size_t, uint32_t>> words = {}) {
  std::vector<uint8_t> m(size, 0);
  if (size >= 4) SetU32(m.data(), id);
  for (const auto& [at, v] : words)
    if (at + 4 <= size) SetU32(m.data() + at, v);
  return m;
}

// The handicap is at offset 4, the komi as a raw double at 8 to 15 and the size index at 16. In
// the 20 byte case these three still fit, so only the length is wrong.
std::vector<uint8_t> Params(double komi, uint32_t handicap, uint32_t size_index, size_t bytes = 24) {
  std::vector<uint8_t> m = Msg(NETMSG_GAME_PARAMS, bytes, {{4, handicap}, {16, size_index}});
  if (bytes >= 16) std::memcpy(m.data() + 8, &komi, sizeof komi);
  return m;
}

// The flags are at 4, the stone at 8, the point at 16 and the two times at 40 and 44. The times
// are written only into a message of full length, since they are set here directly and not through
// the bounds check in Msg.
std::vector<uint8_t> Move(uint32_t stone, uint32_t point, uint32_t flags = 0, uint32_t used = 0, uint32_t total = 0,
                          size_t bytes = 48) {
  std::vector<uint8_t> m = Msg(NETMSG_MOVE, bytes, {{4, flags}, {8, stone}, {12, 0x7FFF7FFF}, {16, point}});
  if (bytes >= 48) {
    SetU32(m.data() + 40, used);
    SetU32(m.data() + 44, total);
  }
  return m;
}

// Carries 50 bytes of `fill` at 4 to 53, then the index at 56 and the count at 60; bytes 54 and 55
// stay zero. The 361 marks of a board need eight such chunks (7 x 50 = 350 is too few), so indexes
// 0 to 7 are good and 8 is the first one past the end.
std::vector<uint8_t> Chunk(uint32_t id, uint32_t index, uint32_t count, uint8_t fill = 0, size_t bytes = 64) {
  std::vector<uint8_t> m = Msg(id, bytes, {{56, index}, {60, count}});
  for (size_t i = 4; i < 54 && i < bytes; ++i) m[i] = fill;
  return m;
}

// One message carries a single byte of text, at offset 20. A text of n bytes takes n messages that
// share the length, position and count and differ in index and byte.
std::vector<uint8_t> Chat(uint32_t length, uint32_t index, uint32_t position, uint32_t count, uint8_t c,
                          size_t bytes = 24) {
  std::vector<uint8_t> m = Msg(NETMSG_CHAT, bytes, {{4, length}, {8, index}, {12, position}, {16, count}});
  if (bytes > 20) m[20] = c;
  return m;
}

// Everything of the game a message could change.
struct State {
  // Snapshot fills these members by position, so a member added or moved here needs the same
  // change in its initializer list.
  int32_t flags, first, handicap, size, moves, number, ack, local;
  float komi;
  std::string black, white, chat;
  std::array<uint8_t, 361> marks;
  std::vector<engine_move_record> record;
  std::array<uint32_t, 361> setup;
  // The komi is compared by its bytes, because a NaN is unequal even to itself. The record sizes
  // must be compared before std::equal, which is given no end for the second record and would read
  // past a shorter one.
  bool operator==(const State& o) const {
    return flags == o.flags && first == o.first && handicap == o.handicap && size == o.size && moves == o.moves &&
           number == o.number && ack == o.ack && local == o.local && std::memcmp(&komi, &o.komi, 4) == 0 &&
           black == o.black && white == o.white && chat == o.chat && marks == o.marks && setup == o.setup &&
           record.size() == o.record.size() &&
           std::equal(record.begin(), record.end(), o.record.begin(),
                      [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
  }
};

// Puts a raw peer, which can send any bytes it likes, against a real host. The tests send
// something, pump the host and compare snapshots of its game.
class HostilePeerTest : public TwoCopies {
 protected:
  // The host plays black and has made its first move: the peer (white) is to move.
  void SetUp() override {
    // SetUp may run again within a test: hosting starts anew and the old raw peer is replaced.
    Host({.host_black = true});
    raw = std::make_unique<RawPeer>(host.net().Link()->ListeningPort());
    std::atomic<bool> done{false};
    // Joining waits for answers the host gives only while it is pumped, so the peer joins on its
    // own thread and this one runs the host's receive loop until it is through.
    std::thread t([&] {
      EXPECT_TRUE(raw->Join());
      done = true;
    });
    while (!done) host.net().ReceiveMessages();
    t.join();
    ASSERT_TRUE(PollUntil([&] { return host.net().m_nLastAck == 0 && host.game().IsNetworkGame() && Heard(); },
                          [&] { host.net().ReceiveMessages(); }));
    // The acknowledgement is part of the snapshot, so it has to be in before a test takes one;
    // arriving later, it would look like a change made by the message under test.
    raw->SendFrame(net::FRAME_GAME, Msg(NETMSG_ACK, 8, {{4, 1}}));
    ASSERT_TRUE(PollUntil([&] { return host.net().m_nLastAck == 1; }, [&] { host.net().ReceiveMessages(); }));
    // This stone at (5, 5) hands the turn to white and is the occupied point for the "on a stone"
    // case.
    engine_move_record r{0, make_stone_value(1), NO_POINT_WORD, make_interface_point(5, 5)};
    ASSERT_TRUE(host.game().PlayPointMove(&r));
  }
  // The host has taken the raw peer as its opponent.
  bool Heard() { return host.Name(2) == "Mallory"; }
  // Copies the values out of the controller, the engine and the network side, so that a later
  // snapshot can be compared with this one.
  State Snapshot() {
    CGameController& g = host.game();
    State s{g.Settings().m_nGameFlags, g.Settings().m_nFirstSide, g.Settings().m_nHandicap, host.engine.size_index, g.GetMoveCount(),
            g.CurrentMoveNumber(), host.net().m_nLastAck, host.net().LocalSide(), g.Settings().m_fKomi, host.Name(1),
            host.Name(2), host.net().ReceivedChat(), g.Marks().marks, host.engine.record, host.engine.setup};
    return s;
  }
  // Pumps the host for the whole time, as the condition is never true. That something was dropped
  // has no event to wait for, so the message is given time to arrive and do its harm.
  void Drain(int ms = 100) {
    PollUntil([] { return false; }, [&] { host.net().ReceiveMessages(); }, ms);
  }
  std::unique_ptr<RawPeer> raw;
};

TEST_F(HostilePeerTest, MalformedMessagesLeaveTheGameAsItWas) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // White is the peer's colour and (3, 4) is empty, so a move of W at `on` is a good one. The move
  // cases start from it and spoil one thing, which keeps another check from hiding the one meant.
  const uint32_t B = make_stone_value(1), W = make_stone_value(2), on = make_interface_point(3, 4);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"params: size index 3", Params(5.5, 0, 3)},
      {"params: size index -1", Params(5.5, 0, 0xFFFFFFFF)},
      {"params: handicap 10", Params(5.5, 10, 0)},
      {"params: handicap -1", Params(5.5, 0xFFFFFFFF, 0)},
      {"params: komi NaN", Params(nan, 0, 0)},
      {"params: komi infinite", Params(inf, 0, 0)},
      {"params: komi -0.5", Params(-0.5, 0, 0)},
      {"params: komi 10", Params(10, 0, 0)},
      {"params: komi 0.25", Params(0.25, 0, 0)},
      {"params: short", Params(5.5, 0, 0, 20)},
      {"move: 19 bytes", Move(W, on, 0, 0, 0, 19)},
      {"move: the local colour", Move(B, on)},
      {"move: no stone", Move(0x10000, on)},
      {"move: colour 3", Move(0x10003, on)},
      {"move: tag 2", Move(0x20002, on)},
      {"move: off the board", Move(W, make_interface_point(10, 1))},
      {"move: row 0", Move(W, make_interface_point(1, 0))},
      {"move: no point", Move(W, NO_POINT_WORD)},
      {"move: pass flag", Move(W, on, 1)},
      {"move: on a stone", Move(W, make_interface_point(5, 5))},
      {"move: negative time", Move(W, on, 0, 0xFFFFFFFF, 0)},
      {"move: endless time", Move(W, on, 0, 0x7FFFFFFF, 0)},
      {"move: negative total", Move(W, on, 0, 0, 0x80000000)},
      {"pass: negative time", Msg(NETMSG_PASS, 8, {{4, 0xFFFFFFFF}})},
      {"resign: negative time", Msg(NETMSG_RESIGN, 8, {{4, 0xFFFFFFFF}})},
      {"first side 0", Msg(NETMSG_FIRST_SIDE, 8, {{4, 0}})},
      {"first side 3", Msg(NETMSG_FIRST_SIDE, 8, {{4, 3}})},
      {"first side: short", Msg(NETMSG_FIRST_SIDE, 4)},
      {"setup: off the board", Msg(NETMSG_SETUP_POINT, 12, {{4, make_interface_point(0, 3)}, {8, B}})},
      {"setup: stone 3", Msg(NETMSG_SETUP_POINT, 12, {{4, on}, {8, 0x10003}})},
      {"setup: tag 2", Msg(NETMSG_SETUP_POINT, 12, {{4, on}, {8, 0x20001}})},
      {"setup: short", Msg(NETMSG_SETUP_POINT, 8, {{4, on}})},
      {"marks: chunk 8", Chunk(NETMSG_SCORE_MARKS, 8, 0)},
      {"marks: chunk -1", Chunk(NETMSG_SCORE_MARKS, 0xFFFFFFFF, 0)},
      {"marks: value 7", Chunk(NETMSG_SCORE_MARKS, 0, 0, 7)},
      {"marks: short", Chunk(NETMSG_SCORE_MARKS, 0, 0, 1, 63)},
      {"chat: index past the length", Chat(2, 2, 0, 0, 'a')},
      {"chat: length 0", Chat(0, 0, 0, 0, 'a')},
      {"chat: length too long", Chat(kMaxChatText + 1, 0, 0, 0, 'a')},
      {"chat: a piece with no start", Chat(3, 1, 0, 0, 'a')},
      {"chat: short", Chat(1, 0, 0, 0, 'a', 23)},
      {"nigiri result to the host", Msg(NETMSG_NIGIRI_RESULT, 8, {{4, 1}})},
      {"go to move 0", Msg(NETMSG_GOTO_MOVE, 8, {{4, 0}})},
      {"go to move 1000", Msg(NETMSG_GOTO_MOVE, 8, {{4, 1000}})},
      {"go to move -1", Msg(NETMSG_GOTO_MOVE, 8, {{4, 0xFFFFFFFF}})},
      {"go to move: short", Msg(NETMSG_GOTO_MOVE, 4)},
      {"file: a first chunk that is not 0", Chunk(NETMSG_FILE_VLM, 1, 2)},
      {"file: count 0", Chunk(NETMSG_FILE_VLM, 0, 0)},
      {"file: count too large", Chunk(NETMSG_FILE_SGF, 0, 0x7FFFFFFF)},
      {"file: index past the count", Chunk(NETMSG_FILE_SAV, 5, 5)},
      {"file: short", Chunk(NETMSG_FILE_SAV, 0, 1, 0, 60)},
      {"forged join", Msg(NETSYS_CREATE_PLAYER, 40, {{4, 0x4802}})},
      {"forged leave", Msg(NETSYS_DESTROY_PLAYER, 8, {{4, 0x4801}})},
      {"forged loss", Msg(NETSYS_SESSION_LOST, 4)},
      {"an id no message has", Msg(0x509, 64)},
  };
  // Taken once for the whole table: a change that one case lets through also fails the cases after
  // it, so the first failure is the one to look at.
  const State before = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, c.bytes));
    Drain(20);
    EXPECT_TRUE(Snapshot() == before);
    // A bad message in a well formed frame costs the peer only that message. The link has to stay
    // up, also because the next case is sent over it.
    ASSERT_TRUE(host.net().Link() != nullptr && host.net().Link()->HasPeer());
  }
  // Files: chunks out of order, of two kinds or two counts are dropped.
  const std::vector<std::vector<uint8_t>> files[] = {
      {Chunk(NETMSG_FILE_VLM, 0, 3), Chunk(NETMSG_FILE_VLM, 2, 3)},
      {Chunk(NETMSG_FILE_VLM, 0, 2), Chunk(NETMSG_FILE_SGF, 1, 2)},
      {Chunk(NETMSG_FILE_VLM, 0, 2), Chunk(NETMSG_FILE_VLM, 1, 3)},
      {Chunk(NETMSG_FILE_VLM, 0, 2), Chunk(NETMSG_FILE_VLM, 0, 2), Chunk(NETMSG_FILE_VLM, 0, 2)},
  };
  // None of these sequences holds a full set of chunks of one kind and count; the last repeats
  // chunk 0 and never sends chunk 1.
  for (const auto& pieces : files) {
    for (const auto& m : pieces) ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, m));
    Drain(30);
    EXPECT_TRUE(Snapshot() == before);
  }
  // The drops are silent too: no message box has come up on the host's side.
  EXPECT_TRUE(prompts.messages.empty());
  // A message in a trickle of half frames waits for its last byte; the
  // game goes on with the peer's good move.
  const std::vector<uint8_t> good = Move(W, on, 0, 3, 3);
  const std::vector<uint8_t> frame = net::EncodeFrame(net::FRAME_GAME, good.data(), good.size());
  // Stops one byte short of the frame and pumps the host after each byte, so the decoder meets the
  // frame cut at every place.
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    ASSERT_TRUE(raw->SendBytes({frame[i]}));
    host.net().ReceiveMessages();
  }
  Drain(20);
  EXPECT_TRUE(Snapshot() == before);
  ASSERT_TRUE(raw->SendBytes({frame.back()}));
  // The host's own move was the first, so a count of 2 means that the last byte completed the
  // peer's move.
  ASSERT_TRUE(PollUntil([&] { return host.game().GetMoveCount() == 2; }, [&] { host.net().ReceiveMessages(); }));
  EXPECT_EQ(host.engine.StoneAt(3, 4), W);
  // Now it is the host's turn: nothing the peer plays is taken, in its
  // colour or in the host's.
  const State after = Snapshot();
  // The point (6, 6) is free and the times are valid, so the turn is the only ground for refusing
  // these.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } out_of_turn[] = {
      {"move: the peer's colour", Move(W, make_interface_point(6, 6))},
      {"move: the colour to move", Move(B, make_interface_point(6, 6))},
      {"pass", Msg(NETMSG_PASS, 8, {{4, 1}})},
      {"resign", Msg(NETMSG_RESIGN, 8, {{4, 1}})},
  };
  for (const auto& c : out_of_turn) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, c.bytes));
    Drain(30);
    EXPECT_TRUE(Snapshot() == after);
  }
  EXPECT_TRUE(prompts.messages.empty());
}

// Sends only the first chunk of a file and then of the marks. Each must open a progress display,
// and the transfer timeout must close it again without anything more from the peer.
TEST_F(HostilePeerTest, ATransferLeftHalfWayIsGivenUp) {
  host.net().SetTransferTimeout(100);
  for (const auto& first : {Chunk(NETMSG_FILE_VLM, 0, 3), Chunk(NETMSG_SCORE_MARKS, 0, 0)}) {
    // Both counts run on through the test, so each round measures from where the last one ended.
    const int began = static_cast<int>(host.windows.progress.size()), ended = host.windows.progress_ended;
    ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, first));
    ASSERT_TRUE(PollUntil([&] { return static_cast<int>(host.windows.progress.size()) == began + 1; },
                          [&] { host.net().ReceiveMessages(); }));
    EXPECT_TRUE(PollUntil([&] { return host.windows.progress_ended > ended; }, [&] { host.net().ReceiveMessages(); },
                          1000));
  }
  // The next file starts afresh.
  const State before = Snapshot();
  // Chunk 1 of 3 is just what the abandoned file would have needed next. It is dropped now, which
  // shows that nothing of the old transfer was kept.
  ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, Chunk(NETMSG_FILE_VLM, 1, 3)));
  Drain(50);
  EXPECT_TRUE(Snapshot() == before);
}

// The text goes "ok", then "ok!" as the huge position is clamped to the end, then "o" as the last
// message, with a zero byte for no text, removes from place 1 as many characters as there are.
TEST_F(HostilePeerTest, ChatPositionsAreClampedToTheReceivedText) {
  ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, Chat(2, 0, 0, 0, 'o')));
  ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, Chat(2, 1, 0, 0, 'k')));
  ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, Chat(1, 0, 0xFFFFFFF0, 0xFFFFFFF0, '!')));
  ASSERT_TRUE(raw->SendFrame(net::FRAME_GAME, Chat(1, 0, 1, 0xFFFFFFFF, 0)));
  ASSERT_TRUE(PollUntil([&] { return host.net().ReceivedChat() == "o"; }, [&] { host.net().ReceiveMessages(); }));
}

// Places and counts are characters of the text shown, whatever its bytes,
// and a text that is not UTF-8 is dropped whole.
TEST_F(HostilePeerTest, ChatPositionsCountCharactersAndTheTextMustBeUtf8) {
  // Sends one edit as its run of single byte pieces, all with the same place and count, and stops
  // at the first send that fails. An empty text still takes one piece, with a zero byte.
  auto edit = [&](const std::string& text, uint32_t position, uint32_t count) {
    if (text.empty()) return raw->SendFrame(net::FRAME_GAME, Chat(1, 0, position, count, 0));
    for (size_t i = 0; i < text.size(); ++i) {
      const auto n = static_cast<uint32_t>(text.size());
      if (!raw->SendFrame(net::FRAME_GAME, Chat(n, static_cast<uint32_t>(i), position, count, static_cast<uint8_t>(text[i]))))
        return false;
    }
    return true;
  };
  ASSERT_TRUE(edit("éé", 0, 0));  // two characters, four bytes
  // Place 3 is clamped to the two characters there are, giving "éé!". Taken as a byte offset, 3
  // would fall inside the second "é".
  ASSERT_TRUE(edit("!", 3, 0));   // past the characters: at the end
  // Half a character, a stray byte, a surrogate, an overlong '/'.
  for (const char* bad : {"\xC3", "\xFF", "\xA9", "\xED\xA0\x80", "\xC0\xAF", "a\xE2\x82"}) ASSERT_TRUE(edit(bad, 0, 0));
  // The count is clamped to the two characters after place 1, so "é!" gives way to "x" and "éx" is
  // left.
  ASSERT_TRUE(edit("x", 1, 0xFFFFFFFF));  // the second "é" and the "!"
  ASSERT_TRUE(PollUntil([&] { return host.net().ReceivedChat() == "éx"; }, [&] { host.net().ReceiveMessages(); }))
      << host.net().ReceivedChat();
}

TEST_F(HostilePeerTest, ABadFrameEndsTheConnectionAndTheGame) {
  // The first frame announces 0x1001 = 4097 bytes, one more than a frame may carry, and is refused
  // on its header alone. The second has a fitting length of 4 but a kind, 9, that does not exist.
  const std::vector<std::vector<uint8_t>> frames = {{0x01, 0x10, 0x00, 0x00, net::FRAME_GAME},
                                                    {0x04, 0x00, 0x00, 0x00, 0x09, 1, 2, 3, 4}};
  for (const auto& bad : frames) {
    SCOPED_TRACE(bad.size());
    // The first bad frame took the link down, so the second one needs a new host, peer and first
    // move.
    if (!host.net().Link()) {
      SetUp();
    }
    // The texts are compared as a complete list below, so what earlier steps have shown must be
    // gone.
    prompts.messages.clear();
    ASSERT_TRUE(raw->SendBytes(bad));
    ASSERT_TRUE(PollUntil([&] { return host.net().Link() == nullptr; }, [&] { host.net().ReceiveMessages(); }));
    EXPECT_TRUE(raw->EndsWithin(1000));
    // The host's move was kept until the save question (Cancel) was past.
    EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(res::String(171)), "Save changes to Untitled?"}));
    EXPECT_FALSE(host.game().IsNetworkGame());
    // SetUp had left one move on the board; a count of 0 shows that the game was cleared along
    // with the connection.
    EXPECT_EQ(host.game().GetMoveCount(), 0);
  }
}

TEST_F(HostilePeerTest, AFileTravelsInFiftyByteChunksPaddedWithZeros) {
  std::vector<uint8_t> file(120);
  // The bytes run from 1 to 120 and are never zero, so file content cannot pass for padding.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(host.net().SendGameFile(file, GAME_FILE_VLM));
  std::vector<uint8_t> got;
  for (uint32_t i = 0; i < 3; ++i) {
    std::vector<uint8_t> m;
    // Other game messages, such as the host's first move, may be waiting ahead of the file and are
    // skipped. The assertion also ends the loop if no further message comes.
    do ASSERT_TRUE(raw->NextGame(m));
    while (net::GetU32(m.data()) != NETMSG_FILE_VLM);
    ASSERT_EQ(m.size(), 64u);
    EXPECT_EQ(net::GetU32(m.data() + 56), i);
    EXPECT_EQ(net::GetU32(m.data() + 60), 3u);
    got.insert(got.end(), m.begin() + 4, m.begin() + 54);
  }
  // Three chunks of 50 bytes: the 120 of the file fill two and 20 bytes of the third, and the
  // remaining 30 must be zero.
  ASSERT_EQ(got.size(), 150u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), got.begin()));
  EXPECT_TRUE(std::all_of(got.begin() + 120, got.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
