// Two copies in one network game: the join with and without nigiri, moves
// and passes both ways (and an older version's short move), take back as
// the sender sees it, go to, score marks, files in chunks, chat, and the
// end of the session.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "res/resource.h"
#include "tests/net/two_copies.h"

namespace {

using NetGameTest = TwoCopies;

engine_move_record MoveAt(CGameController& g, int32_t x, int32_t y) {
  return engine_move_record{0, make_stone_value(g.GetSideToMove()), NO_POINT_WORD, make_interface_point(x, y)};
}

// Both sides have acknowledged the start, and what followed it (a nigiri's
// messages) has had 100 ms to arrive.
bool BothAcknowledged(Copy& h, Copy& g) {
  const auto receive = [&] {
    h.net().ReceiveMessages();
    g.net().ReceiveMessages();
  };
  if (!PollUntil([&] { return g.net().m_nLastAck == 1 && h.net().m_nLastAck == 1; }, receive)) return false;
  PollUntil([] { return false; }, receive, 100);
  return true;
}

// Plays on the side to move's own copy and lets the other see it.
void Play(NetGameTest& t, Copy& side, Copy& other, int32_t x, int32_t y) {
  engine_move_record r = MoveAt(side.game(), x, y);
  ASSERT_EQ(side.net().LocalSide(), side.game().GetSideToMove());
  ASSERT_TRUE(side.game().PlayPointMove(&r));
  const int32_t count = side.game().GetMoveCount();
  (void)t;
  ASSERT_TRUE(PollUntil([&] { return other.game().GetMoveCount() == count; }, [&] {
    side.net().ReceiveMessages();
    other.net().ReceiveMessages();
  }));
}

TEST_F(NetGameTest, AJoinWithoutNigiriGivesTheGuestTheOtherColourAndTheHostsGame) {
  host.game().Settings().m_fKomi = 6.5f;
  host.game().Settings().m_nHandicap = 0;
  host.engine.command(ENGINE_CMD_SET_BOARD_SIZE, 1, 0);
  Host({.host_black = true});
  EXPECT_EQ(Join(), GuestOutcome::Playing);
  for (Copy* c : {&host, &guest}) {
    EXPECT_EQ(c->Name(1), "Alice");
    EXPECT_EQ(c->Name(2), "Bob");
    EXPECT_TRUE(c->game().IsNetworkGame());
  }
  EXPECT_EQ(host.net().LocalSide(), 1);
  EXPECT_EQ(guest.net().LocalSide(), 2);
  EXPECT_EQ(guest.engine.size_index, 1);
  EXPECT_FLOAT_EQ(guest.game().Settings().m_fKomi, 6.5f);
  EXPECT_EQ(guest.game().Settings().m_nGameFlags, GF_NETWORK);
  EXPECT_EQ(host.windows.waiting_closed, 1);
}

// A port another program holds: the host is told so, with the port, and
// is left with no session, no waiting dialog and a local game.
TEST_F(NetGameTest, HostingOnAPortInUseSaysSoAndLeavesNoSession) {
  auto other = platform::TcpListener::Listen(0);
  ASSERT_NE(other, nullptr);
  const std::string port = std::to_string(other->Port());
  ASSERT_TRUE(host.net().Create());
  host.net().Link()->SetAddress("127.0.0.1", other->Port());
  ChooseHostOrJoin(host.net(), true);
  EXPECT_FALSE(HostFinish(*host.doc, host.net(), {}));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], "The game cannot be hosted: port " + port + " is in use by another program.");
  EXPECT_EQ(host.net().Link(), nullptr);
  EXPECT_TRUE(host.windows.waiting.empty());
  EXPECT_FALSE(host.game().IsNetworkGame());
  // Nothing of ours listens: the other program still has the port alone.
  auto probe = platform::TcpConnection::Connect("127.0.0.1", other->Port(), 1000);
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(other->Accept(), nullptr);
}

TEST_F(NetGameTest, NigiriDecidesTheColoursTheSameOnBothSides) {
  const struct {
    const char* name;
    bool host_black;
    int stones_index;       // of the side holding the stones
    platform::Answer odd;   // the other side's guess
    int32_t host_side;
    uint32_t guest_text, host_text;
  } cases[] = {
      {"host white holds 3, guest guesses odd", false, 2, platform::Answer::Yes, 2, 253, 255},
      {"host white holds 3, guest guesses even", false, 2, platform::Answer::No, 1, 254, 256},
      {"guest holds 2, host guesses odd", true, 1, platform::Answer::Yes, 2, 256, 254},
      {"guest holds 2, host guesses even", true, 1, platform::Answer::No, 1, 255, 253},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copy h("Alice"), g("Bob");
    h.net().SetWindows(&h.windows);
    ASSERT_TRUE(h.net().Create());
    h.net().Link()->SetAddress("127.0.0.1", 0);
    ASSERT_TRUE(HostFinish(*h.doc, h.net(), {.host_black = c.host_black, .nigiri = true, .stones_index = c.stones_index}));
    ASSERT_TRUE(g.net().Create());
    g.net().Link()->SetAddress("127.0.0.1", h.net().Link()->ListeningPort());
    prompts.messages.clear();
    prompts.QueueAnswer(c.odd);
    GuestOutcome outcome = GuestOutcome::Failed;
    std::atomic<bool> done{false};
    std::thread t([&] {
      ChooseHostOrJoin(g.net(), false);
      GuestSessionLines(g.net());
      outcome = GuestFinish(*g.doc, g.net(), 0, c.stones_index);
      done = true;
    });
    while (!done) h.net().ReceiveMessages();
    t.join();
    EXPECT_EQ(outcome, c.host_black ? GuestOutcome::WaitingForNigiri : GuestOutcome::Playing);
    ASSERT_TRUE(BothAcknowledged(h, g));
    EXPECT_EQ(h.net().LocalSide(), c.host_side);
    EXPECT_EQ(g.net().LocalSide(), 3 - c.host_side);
    const std::string host_colour = c.host_side == 1 ? "Alice" : "Bob";
    for (Copy* side : {&h, &g}) {
      EXPECT_EQ(side->Name(1), host_colour);
      EXPECT_EQ(side->Name(2), c.host_side == 1 ? "Bob" : "Alice");
    }
    std::vector<std::string> texts;
    for (const auto& m : prompts.messages) texts.push_back(m.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(res::String(c.guest_text))), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(res::String(c.host_text))), texts.end());
    EXPECT_EQ(texts.front(), res::String(252));
    if (c.host_black) {
      EXPECT_EQ(g.windows.waiting, std::vector<std::string>{std::string(res::String(258))});
    }
  }
}

// Players nobody named keep the placeholder of the colour each plays, on
// both sides and in what either saves, whichever colour the guest gets.
TEST_F(NetGameTest, UnnamedPlayersAreNamedByTheColourTheyPlay) {
  const struct {
    const char* name;
    bool host_black, nigiri;
    platform::Answer odd;  // the host's guess when the guest holds 2 stones
  } cases[] = {
      {"host black", true, false, platform::Answer::No},
      {"host white", false, false, platform::Answer::No},
      {"nigiri gives the host white", true, true, platform::Answer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copy h("Black Player"), g("Black Player");
    for (Copy* side : {&h, &g}) side->game().SetPlayerName(2, "White Player");
    ASSERT_TRUE(h.net().Create());
    h.net().Link()->SetAddress("127.0.0.1", 0);
    ASSERT_TRUE(HostFinish(*h.doc, h.net(), {.host_black = c.host_black, .nigiri = c.nigiri, .stones_index = 1}));
    ASSERT_TRUE(g.net().Create());
    g.net().Link()->SetAddress("127.0.0.1", h.net().Link()->ListeningPort());
    prompts.messages.clear();
    if (c.nigiri) prompts.QueueAnswer(c.odd);
    std::atomic<bool> done{false};
    std::thread t([&] {
      ChooseHostOrJoin(g.net(), false);
      GuestSessionLines(g.net());
      GuestFinish(*g.doc, g.net(), 0, 1);
      done = true;
    });
    while (!done) h.net().ReceiveMessages();
    t.join();
    ASSERT_TRUE(BothAcknowledged(h, g));
    EXPECT_EQ(h.net().LocalSide(), c.host_black && c.odd == platform::Answer::No ? 1 : 2);
    for (Copy* side : {&h, &g}) {
      SCOPED_TRACE(side == &h ? "host" : "guest");
      EXPECT_EQ(side->Name(1), "Black Player");
      EXPECT_EQ(side->Name(2), "White Player");
      for (const char* file : {"g.sgf", "g.vlm"}) {
        platform::Archive ar = platform::Archive::ForStoring(file);
        ASSERT_TRUE(side->doc->Serialize(ar));
        const std::string bytes(ar.Bytes().begin(), ar.Bytes().end());
        EXPECT_NE(bytes.find(file == std::string("g.sgf") ? "PB[Black Player]PW[White Player]"
                                                          : "\x0c" "Black Player\x0c" "White Player"),
                  std::string::npos)
            << file;
      }
    }
  }
}

TEST_F(NetGameTest, MovesPassesAndAnOlderShortMoveArePlayedOnTheOtherSide) {
  Host({.host_black = true});
  Join();
  Play(*this, host, guest, 3, 3);
  Play(*this, guest, host, 4, 4);
  EXPECT_EQ(guest.engine.StoneAt(3, 3), make_stone_value(1));
  // A pass with its time.
  now += 5;
  ASSERT_TRUE(host.game().Pass());
  ASSERT_TRUE(Until([&] { return guest.game().GetMoveCount() == 3; }));
  EXPECT_EQ(guest.game().Moves().back().time, 5);
  // An older version sends 32 bytes without times: the time is measured here.
  host.doc->Clock().m_timeMoveStart = now;
  now += 7;
  std::vector<uint8_t> m(32, 0);
  net::SetU32(m.data(), NETMSG_MOVE);
  const engine_move_record r = MoveAt(guest.game(), 5, 5);
  std::memcpy(m.data() + 4, &r, sizeof r);
  ASSERT_TRUE(guest.net().Link()->SendGuaranteed(0, 0, m.data(), m.size()));
  ASSERT_TRUE(Until([&] { return host.game().GetMoveCount() == 4; }));
  EXPECT_EQ(host.engine.StoneAt(5, 5), make_stone_value(2));
  EXPECT_EQ(host.game().Moves().back().time, 7);
  // Not the peer's turn now: its move is dropped.
  ASSERT_TRUE(guest.net().SendMove(MoveAt(guest.game(), 6, 6), 0, 0));
  Settle();
  EXPECT_EQ(host.game().GetMoveCount(), 4);
}

TEST_F(NetGameTest, TakeBackAndGoToFollowTheSendersView) {
  Host({.host_black = true});
  Join();
  Play(*this, host, guest, 1, 1);
  Play(*this, guest, host, 2, 2);
  Play(*this, host, guest, 3, 3);
  // White (the guest) to move; the guest takes back: as a local take back
  // would, on both sides.
  ASSERT_TRUE(guest.doc->RunCommand(CMD_GAME_TAKE_BACK));
  ASSERT_TRUE(Until([&] { return host.game().CurrentMoveNumber() == guest.game().CurrentMoveNumber(); }));
  const int32_t after = guest.game().CurrentMoveNumber();
  EXPECT_EQ(after, 2);  // two steps: the other side was to move after the first
  Settle();
  EXPECT_EQ(host.game().CurrentMoveNumber(), after);
  // Go to the end and to the start, from the side whose turn it is.
  Copy& to_move = host.net().LocalSide() == host.game().GetSideToMove() ? host : guest;
  Copy& other = &to_move == &host ? guest : host;
  ASSERT_TRUE(to_move.doc->RunCommand(CMD_GAME_GO_TO_END));
  ASSERT_TRUE(Until([&] { return other.game().CurrentMoveNumber() == 4; }));
  EXPECT_EQ(to_move.game().CurrentMoveNumber(), 4);
  ASSERT_TRUE(to_move.net().SendWord(NETMSG_GOTO_MOVE, 2));
  to_move.game().GoToMove(2);
  ASSERT_TRUE(Until([&] { return other.game().CurrentMoveNumber() == 2; }));
}

TEST_F(NetGameTest, ScoreMarksOfASmallBoardTravelInEightChunks) {
  Host({.host_black = true});
  Join();
  for (int i = 0; i < 81; ++i) host.game().SetScoreMark(i, static_cast<uint8_t>(i % 7));
  guest.game().SetScoreMark(360, 4);  // the last chunk's marks come too
  guest.engine.phase = PHASE_ENDED;
  prompts.messages.clear();
  ASSERT_TRUE(host.net().SendScoreMarks());
  ASSERT_TRUE(Until([&] { return guest.game().Settings().m_nGameFlags & GF_GAME_OVER; }));
  EXPECT_EQ(guest.game().Marks().marks, host.game().Marks().marks);
  EXPECT_FALSE(guest.game().Settings().m_nGameFlags & GF_MARKING);
  EXPECT_EQ(prompts.messages.size(), 1u);  // the count
  EXPECT_EQ(host.windows.progress, std::vector<std::string>{"Sending data ... 8"});
  EXPECT_EQ(guest.windows.progress, std::vector<std::string>{std::string(res::String(249)) + " 7"});
}

TEST_F(NetGameTest, AReceivedGameFileIsLoadedAndABadOneIsRefused) {
  Host({.host_black = true});
  Join();
  Play(*this, host, guest, 1, 1);
  Play(*this, guest, host, 2, 2);
  // Each format arrives padded with zeros to a whole chunk, and loads.
  for (const auto& [name, kind] : {std::pair{"g.vlm", GAME_FILE_VLM}, {"g.sgf", GAME_FILE_SGF}, {"g.sav", GAME_FILE_SAV}}) {
    SCOPED_TRACE(name);
    platform::Archive ar = platform::Archive::ForStoring(name);
    ASSERT_TRUE(host.doc->Serialize(ar));
    guest.game().NewGame(1);
    ASSERT_EQ(guest.game().GetMoveCount(), 0);
    prompts.messages.clear();
    ASSERT_TRUE(host.net().SendGameFile(ar.Bytes(), kind));
    ASSERT_TRUE(Until([&] { return guest.game().GetMoveCount() == 2 || !prompts.messages.empty(); }));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(guest.engine.StoneAt(2, 2), make_stone_value(2));
  }

  // Bytes no reader takes: refused with the bad-format message, and the
  // game parameters go to the peer (the refusing side resets).
  prompts.messages.clear();
  const int32_t host_moves = host.game().GetMoveCount();
  std::vector<uint8_t> junk(120, 0xEE);
  ASSERT_TRUE(host.net().SendGameFile(junk, GAME_FILE_SGF));
  ASSERT_TRUE(Until([&] { return !prompts.messages.empty(); }));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].rfind("received.sgf has a bad format.", 0), 0u) << Texts()[0];
  EXPECT_EQ(guest.game().GetMoveCount(), 0);
  // The parameters reset the host's game too (as after a failed load).
  ASSERT_TRUE(Until([&] { return host.game().GetMoveCount() != host_moves; }));
}

TEST_F(NetGameTest, ChatPastesAndDeletesMirrorTheEdit) {
  Host({.host_black = true});
  Join();
  const std::string text(60, 'x');
  std::string pasted = text;
  for (size_t i = 0; i < pasted.size(); ++i) pasted[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(host.net().SendChatEdit(pasted, 0, 0));
  ASSERT_TRUE(Until([&] { return guest.net().ReceivedChat() == pasted; }));
  EXPECT_TRUE(guest.windows.chat_open);
  EXPECT_EQ(host.windows.progress, std::vector<std::string>{"Sending data ... 60"});
  // A deletion at 10 of one character; an insertion in the middle.
  ASSERT_TRUE(host.net().SendChatEdit("", 10, 1));
  ASSERT_TRUE(host.net().SendChatEdit("HI", 0, 0));
  std::string expected = pasted;
  expected.erase(10, 1);
  expected.insert(0, "HI");
  ASSERT_TRUE(Until([&] { return guest.net().ReceivedChat() == expected; }));
}

// Chat text travels as UTF-8 while places and counts are characters, as
// the edit controls count them: edits of non-ASCII text land where the
// sender made them, in the text kept and in the edit shown. A text too
// long for one edit is cut before a character that would not fit whole.
TEST_F(NetGameTest, ChatEditsOfNonAsciiTextCountCharacters) {
  Host({.host_black = true});
  Join();
  ASSERT_TRUE(host.net().SendChatEdit("žluťoučký", 0, 0));
  // "uť" (characters 2 and 3) deleted, then "é" typed after "ž".
  ASSERT_TRUE(host.net().SendChatEdit("", 2, 2));
  ASSERT_TRUE(host.net().SendChatEdit("é", 1, 0));
  ASSERT_TRUE(Until([&] { return guest.net().ReceivedChat() == "žéloučký"; })) << guest.net().ReceivedChat();
  using E = std::tuple<size_t, size_t, std::string>;
  EXPECT_EQ(guest.windows.edits, (std::vector<E>{{0, 0, "žluťoučký"}, {2, 2, ""}, {1, 0, "é"}}));

  const std::string a(kMaxChatText - 1, 'a');
  ASSERT_TRUE(host.net().SendChatEdit(a + "é", 0, 8));
  ASSERT_TRUE(Until([&] { return guest.net().ReceivedChat() == a; })) << guest.net().ReceivedChat().size();
}

TEST_F(NetGameTest, APeerThatLeavesEndsTheGameInsideTheReceivePass) {
  Host({.host_black = true});
  Join();
  Play(*this, host, guest, 1, 1);
  prompts.messages.clear();
  guest.net().Disconnect(false);
  ASSERT_TRUE(Until([&] { return host.net().Link() == nullptr; }));
  // The game held a move: the save question comes (Cancel here), then the
  // fresh game all the same.
  EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(res::String(171)), "Save changes to Untitled?"}));
  EXPECT_FALSE(host.game().IsNetworkGame());
  EXPECT_EQ(host.game().GetMoveCount(), 0);
  EXPECT_EQ(host.net().m_nLastAck, 0);
}

// A game of moves is not lost with the peer: the host is told, offered the
// save question of a modified game (Yes: the file has the moves), and then
// starts afresh. A game without moves has nothing to keep.
TEST_F(NetGameTest, APeerThatLeavesAGameWithMovesIsOfferedToSaveItFirst) {
  Host({.host_black = true});
  Join();
  prompts.messages.clear();
  guest.net().Disconnect(false);
  ASSERT_TRUE(Until([&] { return host.net().Link() == nullptr; }));
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string(res::String(171))});

  Host({.host_black = true});
  Join();
  Play(*this, host, guest, 1, 1);
  Play(*this, guest, host, 2, 2);
  Play(*this, host, guest, 3, 3);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("net_left_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "left.vlm").string();
  prompts.messages.clear();
  prompts.QueueAnswer(platform::Answer::Ok);   // "Your opponent has disconnected."
  prompts.QueueAnswer(platform::Answer::Yes);  // save
  prompts.QueueFile(file);
  guest.net().Disconnect(false);
  ASSERT_TRUE(Until([&] { return host.net().Link() == nullptr; }));
  EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(res::String(171)), "Save changes to Untitled?"}));
  EXPECT_EQ(host.game().GetMoveCount(), 0);
  EXPECT_FALSE(host.doc->IsModified());
  // The saved game, read by another copy, holds the three moves.
  Copy reader("Carol");
  ASSERT_TRUE(reader.doc->ReadFile(file));
  EXPECT_EQ(reader.game().GetMoveCount(), 3);
  EXPECT_EQ(reader.engine.StoneAt(2, 2), make_stone_value(2));
  EXPECT_EQ(reader.engine.StoneAt(3, 3), make_stone_value(1));
  std::filesystem::remove_all(dir);
}

// Whatever the New Game settings of either copy say, a network game has two
// human players from the session's start, through new games, received files
// and take backs: no engine answers for the peer, and the two records stay
// the same.
TEST_F(NetGameTest, BothPlayersAreHumanInASessionWhateverTheSettingsSay) {
  auto computers = [](Copy& c) { c.game().Settings().m_nPlayerType[0] = c.game().Settings().m_nPlayerType[1] = 1; };
  auto humans = [](Copy& c) { return !c.game().IsComputer(1) && !c.game().IsComputer(2); };
  computers(host);
  computers(guest);
  Host({.host_black = true});
  EXPECT_TRUE(humans(host));
  EXPECT_EQ(Join(), GuestOutcome::Playing);
  EXPECT_TRUE(humans(guest));
  // The names are the players' own, not a computer level's.
  for (Copy* c : {&host, &guest}) {
    EXPECT_EQ(c->Name(1), "Alice");
    EXPECT_EQ(c->Name(2), "Bob");
  }
  Play(*this, host, guest, 3, 3);
  Play(*this, guest, host, 4, 4);
  Play(*this, host, guest, 5, 5);
  ASSERT_TRUE(guest.game().TakeBack());
  ASSERT_TRUE(guest.net().SendShort(NETMSG_TAKEBACK));
  ASSERT_TRUE(Until([&] { return host.game().GetMoveCount() == guest.game().GetMoveCount(); }));
  EXPECT_TRUE(humans(host) && humans(guest));
  EXPECT_EQ(host.engine.record.size(), guest.engine.record.size());

  // A new game inside the session: the guest's own, then the host's, which
  // reaches the guest as a reset.
  computers(guest);
  guest.game().NewGame(1);
  EXPECT_TRUE(humans(guest));
  computers(guest);
  host.game().NewGame(1);
  ASSERT_TRUE(host.net().SendShort(NETMSG_RESET));
  ASSERT_TRUE(Until([&] { return humans(guest); }));
  EXPECT_EQ(host.game().GetMoveCount(), 0);

  // A received file whose players are computers.
  Play(*this, host, guest, 1, 1);
  computers(host);
  platform::Archive ar = platform::Archive::ForStoring("g.vlm");
  ASSERT_TRUE(host.doc->Serialize(ar));
  host.game().Settings().m_nPlayerType[0] = host.game().Settings().m_nPlayerType[1] = 0;
  guest.game().NewGame(1);
  ASSERT_TRUE(host.net().SendGameFile(ar.Bytes(), GAME_FILE_VLM));
  ASSERT_TRUE(Until([&] { return guest.game().GetMoveCount() == 1; }));
  EXPECT_TRUE(humans(guest));
  EXPECT_EQ(guest.engine.StoneAt(1, 1), make_stone_value(1));
}

}  // namespace

namespace {

TEST(NetworkSetupTest, TheWizardsRules) {
  // A random entry of the list, for r from 0 to 32767.
  for (int entries : {1, 5, 20})
    for (int r : {0, 1, 16383, 32766, 32767}) {
      const int i = RandomComboIndex(entries, r);
      EXPECT_GE(i, 0);
      EXPECT_LT(i, entries);
    }
  EXPECT_EQ(RandomComboIndex(20, 32767), 19);
  EXPECT_EQ(RandomComboIndex(20, 1), 0);
  // The guest holds the stones only when the host plays black with nigiri.
  NetSessionDesc s;
  s.dwUser3 = 0xF0030000;
  EXPECT_TRUE(GuestComboEnabled(&s));
  s.dwUser4 = 1;
  EXPECT_FALSE(GuestComboEnabled(&s));
  s.dwUser4 = 0;
  s.dwUser3 = 1;
  EXPECT_FALSE(GuestComboEnabled(&s));
  EXPECT_FALSE(GuestComboEnabled(nullptr));
  // The guest's page shows the colour it will play: the other of the
  // host's, or none while nigiri is to decide it.
  const struct {
    uint32_t user3, user4;
    int32_t colour;
  } colours[] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 1}, {0xF0030000, 0, 0}, {0xF0030001, 1, 0}};
  for (const auto& c : colours) {
    NetSessionDesc d;
    d.dwUser3 = c.user3;
    d.dwUser4 = c.user4;
    EXPECT_EQ(GuestColour(&d), c.colour) << std::hex << c.user3 << " " << c.user4;
  }
  EXPECT_EQ(GuestColour(nullptr), 0);
  EXPECT_TRUE(HostComboEnabled(true, true));
  EXPECT_FALSE(HostComboEnabled(true, false));
  NetPlayerInfo p;
  s.sessionName = "Velmora Go";
  p.name = {16, 0, "Alice", "black"};
  EXPECT_EQ(SessionLine(s, p), "Velmora Go -- Alice is playing black");
  s.dwUser1 = 19 | 4 << 16;
  s.dwUser2 = 13;
  s.dwUser3 = 0;
  const SessionDetails d = DescribeSession(s);
  EXPECT_EQ(d.lines + " " + d.handicap + " " + d.komi + " " + d.setup, "19 4 6.5 No");
}

}  // namespace
