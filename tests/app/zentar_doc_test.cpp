// The document without windows: its display settings, new-document
// branches, update rules and status pane texts, on the scripted engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/core/ZentarDoc.h"
#include "platform/core/command.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "res/resource.h"
#include "tests/app/fake_engine.h"

namespace {

class Windows : public CDocumentWindows {
 public:
  bool IsViewVisible() const override { return visible; }
  // Keeps the values the document filled in before overwriting them with the answer. Without an
  // answer it acts as Cancel: it returns false and leaves the values alone.
  bool RunNewGameDialog(NewGameValues& v) override {
    ++dialogs;
    shown = v;
    if (!answer) return false;
    v = *answer;
    return true;
  }
  void SendToMainWindow(uint32_t command) override { sent.push_back(command); }
  bool visible = true;
  int dialogs = 0;
  std::vector<uint32_t> sent;
  NewGameValues shown;
  std::optional<NewGameValues> answer;
};

// Member order matters: the hooks hand out a pointer to the store, and the document holds on to
// the engine and windows, so those are declared before their users and outlive them.
class DocTest : public testing::Test {
 protected:
  DocTest()
      : dir_(std::filesystem::temp_directory_path() / ("velmora-doc-" + std::to_string(::getpid()))),
        store_("Quillon Software", "Velmora1\\Go"),
        hooks_(platform::HostHooks{{}, {}, {}, {}, [this] { return &store_; }, {}, {}}) {
    std::filesystem::create_directories(dir_);
    // Set before the document is made, so that settings it reads come from the test's folder and
    // not the user's own.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    doc = std::make_unique<CZentarDoc>(engine, &windows);
    doc->SetWindows(&windows);
  }
  ~DocTest() override {
    // The document goes before its folder, so nothing it does while closing can meet a missing
    // folder or write it anew.
    doc.reset();
    std::filesystem::remove_all(dir_);
  }
  // What the document's views were told: each hint's change, as text.
  class RecordingView : public platform::DocumentView {
   public:
    // Turns a hint into text such as "shown 5 after 3", where the numbers are points; a hint
    // without a change becomes "all".
    void OnUpdate(platform::DocumentView*, intptr_t hint) override {
      const GameChange* c = GameChangeOfHint(hint);
      if (c == nullptr) {
        updates.push_back("all");
        return;
      }
      // Indexed by the change's kind, so the order must follow that enumeration.
      static const char* const kKinds[] = {"modified", "listed", "resign", "shown", "point"};
      std::string text = kKinds[c->kind];
      if (c->move) text.append(" ").append(std::to_string(c->move->point));
      if (c->previous) text.append(" after ").append(std::to_string(c->previous->point));
      updates.push_back(std::move(text));
    }
    std::vector<std::string> updates;
  };
  // Builds a new router for each question, so the answer comes from the document's present state
  // and not from an earlier one.
  bool Enabled(uint32_t id) {
    platform::CommandRouter router;
    router.SetTarget(platform::CommandRouter::kDocument, doc.get());
    return router.IsEnabled(id);
  }
  // A game under way as the New Game dialog leaves it.
  void Started(int32_t black, int32_t white) {
    // The flags are cleared after NewGame, and the engine's phase and status are set by hand,
    // because the scripted engine has to agree with the document that a game is running.
    doc->m_game.Settings().m_nPlayerType[0] = black;
    doc->m_game.Settings().m_nPlayerType[1] = white;
    doc->m_game.NewGame(1);
    doc->m_game.Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
    engine.phase = PHASE_PLAYING;
    engine.status = STATUS_GAME;
  }

  std::filesystem::path dir_;
  platform::ProfileStore store_;
  platform::ScopedHostHooks hooks_;
  platform::ScriptedPrompts prompts;
  FakeEngine engine;
  Windows windows;
  std::unique_ptr<CZentarDoc> doc;
};

// Loading merges the stored flags with the current ones. In each case 0x103 is on afterwards; 0x10
// is added to it, giving 0x113, while 0x204 adds nothing. In the last case the stored 0x8 joins
// the current 0x4: 0x103 + 0x8 + 0x4 = 0x10F.
TEST_F(DocTest, DocFlagsAreReadWithTheirFixUps) {
  const struct {
    int32_t stored;  // -1: none stored
    int32_t before;
    int32_t after;
  } cases[] = {
      {-1, 0, 0x103},                // nothing stored: coordinates and the analogue clock
      {0, 0, 0x103},                 // a cleared value still shows them
      {0x10, 0, 0x113},              // numbers on every stone are kept
      {0x204, 0, 0x103},             // a stored hint or network bit is not taken
      {0x8, 0x4, 0x10F},             // the network bit keeps its current value
  };
  for (const auto& c : cases) {
    // Removing the whole settings folder is how "none stored" is made; a stored 0 is a separate
    // case.
    if (c.stored == -1)
      std::filesystem::remove_all(dir_ / "Quillon Software");
    else
      ASSERT_TRUE(store_.WriteInt("Game Settings", "DocFlags", c.stored));
    // Set before loading because the network bit is taken from here and not from the store.
    doc->m_nDocFlags = c.before;
    doc->LoadDocSettings();
    EXPECT_EQ(doc->m_nDocFlags, c.after) << std::hex << c.stored;
    EXPECT_EQ(doc->m_crBackground, 0x021B1D47u);
  }
}

// With the view not yet visible a new document opens no dialog. The stored player type is still
// taken over, and the game remains stopped.
TEST_F(DocTest, StartUpBranchKeepsTheGameStoppedAndItsTimes) {
  windows.visible = false;
  ASSERT_TRUE(store_.WriteInt("Game Settings", "BlackPlayer", 1));
  doc->m_game.Settings().m_nGameFlags |= GF_STOPPED;
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(windows.dialogs, 0);
  EXPECT_NE(doc->m_game.Settings().m_nGameFlags & GF_STOPPED, 0);
  EXPECT_EQ(doc->m_game.Settings().m_nPlayerType[0], 1);
}

TEST_F(DocTest, NewGameDialogFillsFromTheGameAndStartsTheChosenOne) {
  doc->m_game.Settings().m_nPlayerType[0] = 0;
  doc->m_game.Settings().m_nPlayerType[1] = 1;
  doc->m_game.Settings().m_nLevel[0] = 3;
  doc->m_game.Settings().m_nHandicap = 0;
  doc->m_game.Settings().m_fKomi = 5.5f;
  doc->m_game.Settings().m_countDownTime[1] = 30;
  // The dialog works with indexes, the game with values: level index 0 is level 1, handicap index
  // 2 is 3 stones, and komi index 1 is 0.5.
  NewGameValues chosen;
  chosen.blackPlayer = kPlayerHuman;
  chosen.whitePlayer = kPlayerComputer;
  chosen.level = 0;
  chosen.boardSizeIndex = 1;
  chosen.handicapIndex = 2;
  chosen.komiIndex = 1;
  windows.answer = chosen;
  ASSERT_TRUE(doc->OnNewDocument());
  // The way in is the reverse: level 3 shows as 2, no handicap as -1, and komi 5.5 as 11 half
  // points.
  EXPECT_EQ(windows.shown.level, 2);
  EXPECT_EQ(windows.shown.handicapIndex, -1);
  EXPECT_EQ(windows.shown.komiIndex, 11);
  EXPECT_EQ(engine.size_index, 1);
  EXPECT_EQ(doc->m_game.Settings().m_nHandicap, 3);
  EXPECT_FLOAT_EQ(doc->m_game.Settings().m_fKomi, 0.5f);
  EXPECT_EQ(doc->m_game.Settings().m_nLevel[0], 1);
  EXPECT_EQ(doc->m_game.Settings().m_nLevel[1], 1);
  EXPECT_EQ(doc->m_game.Settings().m_nGameFlags & (GF_STOPPED | GF_MARKING | GF_GAME_OVER), 0);
  // The old game's 30 seconds must not carry over into a game chosen by level.
  EXPECT_EQ(doc->m_game.Settings().m_countDownTime[1], 0);
  std::string name;
  doc->m_game.GetPlayerName(1, name);
  EXPECT_EQ(name, "Black Player");
  // Cancel changes nothing.
  windows.answer.reset();
  // Differs from both the old and the chosen handicap, so any write after Cancel would be seen.
  // Cancel still counts as success for the caller.
  doc->m_game.Settings().m_nHandicap = 5;
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_EQ(doc->m_game.Settings().m_nHandicap, 5);
  // While the engine thinks New is deferred.
  engine.status = STATUS_THINKING;
  EXPECT_FALSE(doc->OnNewDocument());
  EXPECT_EQ(doc->m_game.PendingCommand(), PENDING_NEW);
  // Two dialogs for three calls: the deferred one returned before asking.
  EXPECT_EQ(windows.dialogs, 2);
}

TEST_F(DocTest, UpdateRulesFollowTheGameState) {
  Started(0, 1);
  EXPECT_TRUE(Enabled(CMD_GAME_PASS));
  EXPECT_FALSE(Enabled(CMD_GAME_TAKE_BACK));  // no move yet
  EXPECT_FALSE(Enabled(CMD_GAME_REPLAY));     // at the end
  EXPECT_TRUE(Enabled(CMD_FILE_SAVE));
  EXPECT_TRUE(Enabled(CMD_GAME_STOP));
  // The moves are put straight into the engine's record, so Take Back has to look there for
  // something to undo.
  engine.PlayRecordMoves(2);
  EXPECT_TRUE(Enabled(CMD_GAME_TAKE_BACK));
  // During a hint nearly everything is off.
  doc->m_nDocFlags |= DF_HINT;
  for (uint32_t id : {CMD_GAME_PASS, CMD_GAME_HINT, CMD_FILE_NEW, CMD_FILE_LOAD, CMD_FILE_SAVE, CMD_FILE_SAVE_AS,
                      CMD_GAME_MOVE_NOW, CMD_GAME_STOP, CMD_GAME_RESIGN, CMD_FILE_PRINT})
    EXPECT_FALSE(Enabled(id)) << id;
  doc->m_nDocFlags &= ~DF_HINT;
  // While the engine thinks: Load, Save and Save As off, Move Now on.
  engine.status = STATUS_THINKING;
  EXPECT_FALSE(Enabled(CMD_FILE_LOAD));
  EXPECT_FALSE(Enabled(CMD_FILE_SAVE));
  EXPECT_TRUE(Enabled(CMD_GAME_MOVE_NOW));
  // New stays on while the engine thinks because it can be deferred, unlike Load and Save.
  EXPECT_TRUE(Enabled(CMD_FILE_NEW));
  engine.status = STATUS_GAME;
  // A stopped game cannot be saved; paused, navigation stays open.
  doc->m_game.Settings().m_nGameFlags |= GF_STOPPED;
  EXPECT_FALSE(Enabled(CMD_FILE_SAVE));
  EXPECT_FALSE(Enabled(CMD_GAME_PASS));
  doc->m_game.Settings().m_nGameFlags &= ~GF_STOPPED;
  // Paused is a state of the clock, not the stopped flag, so the two are tested apart.
  doc->m_game.Settings().m_nClockState = CLOCK_STOPPED;
  EXPECT_TRUE(Enabled(CMD_GAME_GO_TO_START));
  EXPECT_FALSE(Enabled(CMD_GAME_PASS));
}

TEST_F(DocTest, StatusPaneTexts) {
  CGameController& g = doc->m_game;
  g.SetPrisoners(2, 7);
  g.Settings().m_fKomi = 6.5f;
  g.Settings().m_nHandicap = 4;
  EXPECT_EQ(doc->PrisonerText(), "Prisoner : 2, 7        ");
  EXPECT_EQ(doc->KomiText(), "Komi : 6.5");
  // Checks the beginning only, leaving the padding after the number free.
  EXPECT_EQ(doc->HandicapText().rfind("Handicap : 4", 0), 0u);
  const struct {
    int32_t black, white, level_black, level_white, count_down_white;
    const char* text;
  } cases[] = {
      {0, 0, 1, 1, 0, ""},
      {0, 1, 2, 3, 0, "Level : 3"},
      {1, 0, 2, 3, 0, "Level : 2"},
      {1, 1, 2, 5, 0, "Level : 2, 5"},
      {0, 1, 2, 3, 30, "Level : Time control"},
  };
  // Each round sets all five fields, so no case depends on the one before. Only a computer's level
  // is shown, black's first when both are computers, and a count-down for white replaces the
  // number.
  for (const auto& c : cases) {
    g.Settings().m_nPlayerType[0] = c.black;
    g.Settings().m_nPlayerType[1] = c.white;
    g.Settings().m_nLevel[0] = c.level_black;
    g.Settings().m_nLevel[1] = c.level_white;
    g.Settings().m_countDownTime[1] = c.count_down_white;
    std::string text = doc->LevelText();
    // The padding is cut before comparing. For a text of spaces alone the search gives npos, which
    // plus 1 wraps to 0, so the whole text is erased and matches "".
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, c.text);
  }
}

// The board click carried out by the document: the controller's refusals
// shown with their texts, the offer of a new game, and a played move that
// ends in the modified flag and the views told of the listed and the shown
// move, in that order.
TEST_F(DocTest, ABoardClickEndsInItsMessageOrTheModifiedFlagAndTheViewsHints) {
  RecordingView view;
  doc->AddView(&view);
  const uint32_t p = make_interface_point(3, 3), q = make_interface_point(5, 5);

  // Before any game: the offer; No changes nothing, Yes asks for New.
  prompts.QueueAnswer(platform::Answer::No);
  EXPECT_EQ(doc->OnBoardClick(p).kind, ClickResult::OFFER_NEW_GAME);
  prompts.QueueAnswer(platform::Answer::Yes);
  doc->OnBoardClick(p);
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text, "There is no game in progress. Do you want to start a new game?");
  // One command after two offers: No sent nothing.
  EXPECT_EQ(windows.sent, std::vector<uint32_t>{CMD_FILE_NEW});
  EXPECT_TRUE(view.updates.empty());
  EXPECT_FALSE(doc->IsModified());

  Started(0, 0);
  prompts.messages.clear();
  doc->m_game.Settings().m_nClockState = CLOCK_STOPPED;
  EXPECT_EQ(doc->OnBoardClick(p).kind, ClickResult::REFUSED);
  doc->m_game.Settings().m_nClockState = CLOCK_RUNNING;
  // Makes the engine reject the point; it is set back before the moves that must succeed.
  engine.test_move_answer = 1;
  doc->OnBoardClick(p);
  engine.test_move_answer = 0;
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].text, "Game is paused. Please resume the game.");
  EXPECT_EQ(prompts.messages[1].text, "Invalid move.");
  EXPECT_TRUE(view.updates.empty());
  EXPECT_FALSE(doc->IsModified());

  EXPECT_EQ(doc->OnBoardClick(p).kind, ClickResult::PLAYED);
  EXPECT_EQ(doc->OnBoardClick(q).kind, ClickResult::PLAYED);
  EXPECT_TRUE(doc->IsModified());
  // Still the two earlier messages, so a played move shows none.
  EXPECT_EQ(prompts.messages.size(), 2u);
  const std::string ps = std::to_string(p), qs = std::to_string(q);
  // The first move has no predecessor, so "after" appears from the second move on.
  EXPECT_EQ(view.updates,
            (std::vector<std::string>{"listed " + ps, "shown " + ps, "listed " + qs, "shown " + qs + " after " + ps}));
  // The view is local and is destroyed before the document, which must not keep a pointer to it.
  doc->RemoveView(&view);
}

}  // namespace
