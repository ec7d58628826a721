// Two documents, each with its network game, talking over loopback: the
// host and the guest of one session, set up as the wizard's Finish does.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "net/NetworkGame.h"
#include "net/NetworkSetup.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "tests/app/block_engine.h"
#include "tests/app/controller_fixture.h"
#include "tests/net/net_support.h"

// The program's host side: the controller's sends go to the network game.
class ForwardingHost : public RecordingHost {
 public:
  CNetworkGame* Net() const { return doc != nullptr ? doc->NetGame() : nullptr; }
  // As the program's: the document is modified with the game.
  void SetModified(bool on) override {
    RecordingHost::SetModified(on);
    if (doc != nullptr) doc->SetModified(on);
  }
  void NetSendMove(const engine_move_record& m, const MoveListEntry& e) override { Net()->SendMove(m, e.time, e.total); }
  void NetSendPass(TimeSeconds t) override { Net()->SendPass(t); }
  void NetSendResign(TimeSeconds t) override { Net()->SendResign(t); }
  void NetSendScoreMarks() override { Net()->SendScoreMarks(); }
  void NetSendGameParams() override { Net()->SendGameParams(); }
  void NetSendSetupPosition() override { Net()->SendSetupPosition(); }
  void NetSendReset() override { Net()->SendShort(NETMSG_RESET); }
  void NetSendFirstSide(int32_t side) override { Net()->SendFirstSide(side); }
  int32_t LocalSide() const override { return Net() != nullptr ? Net()->LocalSide() : 0; }
  CZentarDoc* doc = nullptr;
};

// What the dialogs were asked to show.
class RecordingNetWindows : public CNetworkWindows {
 public:
  void ShowWaitingDialog(const std::string& text) override { waiting.push_back(text); }
  void CloseWaitingDialog() override { ++waiting_closed; }
  void BeginProgress(const std::string& text, int range) override { progress.push_back(text + " " + std::to_string(range)); }
  void EndProgress() override { ++progress_ended; }
  bool IsChatOpen() const override { return chat_open; }
  void OpenChat() override { chat_open = true; }
  void CloseChat() override { chat_open = false; }
  void ApplyRemoteEdit(const std::string& text, size_t position, size_t count) override {
    edits.emplace_back(position, count, text);
  }
  std::vector<std::string> waiting, progress;
  // The received edit's changes: (position, count, text).
  std::vector<std::tuple<size_t, size_t, std::string>> edits;
  int waiting_closed = 0, progress_ended = 0;
  bool chat_open = false;
};

struct Copy {
  explicit Copy(const std::string& name) {
    doc = std::make_unique<CZentarDoc>(engine, &host);
    host.doc = doc.get();
    engine.command(ENGINE_CMD_SET_BOARD_SIZE, 0, 0);
    doc->Game().Settings().m_nPlayerType[0] = doc->Game().Settings().m_nPlayerType[1] = 0;
    doc->Game().NewGame(1);
    doc->Game().Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);  // a started game
    doc->Game().SetPlayerName(1, name);
    net().SetPieceDelay(0);
    net().SetWindows(&windows);
  }
  ~Copy() { doc->NetGame()->SetWindows(nullptr); }
  CNetworkGame& net() { return *doc->NetGame(); }
  CGameController& game() { return doc->Game(); }
  std::string Name(int32_t colour) {
    std::string s;
    game().GetPlayerName(colour, s);
    return s;
  }
  BlockEngine engine;
  ForwardingHost host;
  RecordingNetWindows windows;
  std::unique_ptr<CZentarDoc> doc;
};

class TwoCopies : public ::testing::Test {
 protected:
  TwoCopies() : hooks_(platform::HostHooks{{}, {}, {}, {}, {}, [this] { return now.load(); }, {}}) {}
  ~TwoCopies() override { colours_swapped = saved_swapped_; }

  // Runs a call that waits for the host while the host polls here.
  void WhileHostPolls(const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::thread t([&] {
      call();
      done = true;
    });
    while (!done) {
      host.net().ReceiveMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    t.join();
  }
  // Polls both sides until done() (false after the time-out).
  bool Until(const std::function<bool()>& done, int ms = 3000) {
    return PollUntil(done, [&] {
      if (host.net().Link()) host.net().ReceiveMessages();
      if (guest.net().Link()) guest.net().ReceiveMessages();
    }, ms);
  }
  // Both sides poll for a while.
  void Settle(int ms = 150) { Until([] { return false; }, ms); }

  void Host(const HostOptions& o) {
    ASSERT_TRUE(host.net().Create());
    host.net().Link()->SetAddress("127.0.0.1", 0);
    ChooseHostOrJoin(host.net(), true);
    ASSERT_TRUE(HostFinish(*host.doc, host.net(), o));
  }
  // The guest joins the first session; the nigiri question's answer queued
  // before. Waits until the host heard of it and the guest has its game.
  GuestOutcome Join(int stones_index = 0) {
    EXPECT_TRUE(guest.net().Create());
    guest.net().Link()->SetAddress("127.0.0.1", host.net().Link()->ListeningPort());
    std::vector<std::string> lines;
    WhileHostPolls([&] {
      ChooseHostOrJoin(guest.net(), false);
      lines = GuestSessionLines(guest.net());
    });
    EXPECT_EQ(lines.size(), 1u);
    GuestOutcome outcome = GuestOutcome::Failed;
    WhileHostPolls([&] { outcome = GuestFinish(*guest.doc, guest.net(), 0, stones_index); });
    EXPECT_TRUE(Until([&] { return guest.net().m_nLastAck == 1 && host.net().m_nLastAck == 1; }));
    return outcome;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : prompts.messages) out.push_back(m.text);
    return out;
  }

  std::atomic<int64_t> now{1000000};
  platform::ScopedHostHooks hooks_;
  platform::ScriptedPrompts prompts;
  const int32_t saved_swapped_ = colours_swapped;
  Copy host{"Alice"};
  Copy guest{"Bob"};
};
