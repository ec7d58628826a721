// Command routing and update state without a toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/command.h"
#include "platform/core/prompt.h"

using platform::CommandRouter;
using platform::CommandTarget;
using platform::CommandUI;

namespace {

TEST(CommandRouter, RoutesViewDocumentFrameApplicationInOrder) {
  CommandTarget view, doc, frame, app;
  std::vector<std::string> ran;
  CommandRouter router;
  router.SetTarget(CommandRouter::kView, &view);
  router.SetTarget(CommandRouter::kDocument, &doc);
  router.SetTarget(CommandRouter::kFrame, &frame);
  router.SetTarget(CommandRouter::kApplication, &app);
  // 1 is handled everywhere, 2 from the document on, 3 by the application
  // only, 5..8 as a range by the frame.
  for (auto [target, name] : {std::pair{&view, "view"}, {&doc, "doc"}, {&frame, "frame"}, {&app, "app"}})
    target->OnCommand(1, [&ran, n = std::string(name)] { ran.push_back(n + "1"); });
  doc.OnCommand(2, [&] { ran.push_back("doc2"); });
  app.OnCommand(2, [&] { ran.push_back("app2"); });
  app.OnCommand(3, [&] { ran.push_back("app3"); });
  frame.OnCommandRange(5, 8, [&](uint32_t id) { ran.push_back("frame" + std::to_string(id)); });

  EXPECT_TRUE(router.Execute(1));
  EXPECT_TRUE(router.Execute(2));
  EXPECT_TRUE(router.Execute(3));
  EXPECT_TRUE(router.Execute(7));
  EXPECT_FALSE(router.Execute(4));  // nobody handles it: disabled, nothing runs
  EXPECT_FALSE(router.Execute(9));
  EXPECT_EQ(ran, (std::vector<std::string>{"view1", "doc2", "app3", "frame7"}));

  // Without a view the document is first.
  router.SetTarget(CommandRouter::kView, nullptr);
  ran.clear();
  EXPECT_TRUE(router.Execute(1));
  EXPECT_EQ(ran, (std::vector<std::string>{"doc1"}));
}

TEST(CommandRouter, DisabledCommandNeverRuns) {
  CommandTarget doc, app;
  CommandRouter router;
  router.SetTarget(CommandRouter::kDocument, &doc);
  router.SetTarget(CommandRouter::kApplication, &app);
  int runs = 0;
  bool allowed = false;
  doc.OnCommand(10, [&] { ++runs; });
  // The update handler sits on another target than the command: the first
  // update handler on the route decides.
  app.OnUpdate(10, [&](CommandUI& ui) { ui.Enable(allowed); });
  for (auto source : {CommandUI::Source::Menu, CommandUI::Source::Toolbar, CommandUI::Source::Accelerator,
                      CommandUI::Source::Code})
    EXPECT_FALSE(router.Execute(10, source));
  EXPECT_EQ(runs, 0);
  allowed = true;
  EXPECT_TRUE(router.Execute(10, CommandUI::Source::Accelerator));
  EXPECT_EQ(runs, 1);

  // The source reaches the update handler (a toolbar may be told apart).
  std::vector<CommandUI::Source> seen;
  doc.OnUpdate(10, [&](CommandUI& ui) { seen.push_back(ui.source()); });
  router.Execute(10, CommandUI::Source::Toolbar);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], CommandUI::Source::Toolbar);
  EXPECT_EQ(runs, 2);  // an update handler that leaves the state alone keeps a handled command enabled
}

TEST(CommandRouter, UpdateFillsCheckTextAndPaneRules) {
  CommandTarget doc;
  CommandRouter router;
  router.SetTarget(CommandRouter::kDocument, &doc);
  doc.OnCommand(20, [] {});
  doc.OnUpdate(20, [](CommandUI& ui) {
    ui.SetCheck(true);
    ui.SetText("Pa&use");
  });
  doc.OnUpdateRange(101, 104, [](CommandUI& ui) { ui.SetText("pane " + std::to_string(ui.id())); });

  CommandUI item(20, CommandUI::Source::Menu);
  router.Update(item);
  EXPECT_TRUE(item.enabled());
  EXPECT_EQ(item.checked(), true);
  EXPECT_EQ(item.text(), "Pa&use");

  // A pane has no command handler; it stays enabled when asked without the
  // no-handler rule and is disabled with it.
  CommandUI pane(103, CommandUI::Source::StatusPane);
  router.Update(pane, false);
  EXPECT_TRUE(pane.enabled());
  EXPECT_EQ(pane.text(), "pane 103");
  CommandUI same(103, CommandUI::Source::Menu);
  router.Update(same, true);
  EXPECT_FALSE(same.enabled());

  CommandUI none(55);
  router.Update(none);
  EXPECT_FALSE(none.enabled());
  EXPECT_FALSE(none.checked().has_value());
}

TEST(CommandRouter, HandlerMayReplaceItsOwnTable) {
  CommandTarget doc;
  CommandRouter router;
  router.SetTarget(CommandRouter::kDocument, &doc);
  int first = 0, second = 0;
  doc.OnCommand(30, [&] {
    ++first;
    // Registering while running reallocates the table the handler came from.
    for (uint32_t id = 100; id < 200; ++id) doc.OnCommand(id, [] {});
    doc.OnCommand(30, [&] { ++second; });
  });
  EXPECT_TRUE(router.Execute(30));
  EXPECT_TRUE(router.Execute(30));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(Prompts, ScriptedAnswersThenCautiousDefaults) {
  using platform::Answer;
  using platform::MessageButtons;
  EXPECT_EQ(platform::ShowMessage("no handler", MessageButtons::YesNo), Answer::No);
  {
    platform::ScriptedPrompts prompts;
    prompts.QueueAnswer(Answer::Yes);
    prompts.QueueFile("/tmp/game.vlm");
    prompts.QueueFile(std::nullopt);
    EXPECT_EQ(platform::ShowMessage("Do you really want to quit?", MessageButtons::YesNo,
                                    platform::MessageIcon::Question),
              Answer::Yes);
    EXPECT_EQ(platform::ShowMessage("again", MessageButtons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(platform::ShowMessage("ok", MessageButtons::Ok), Answer::Ok);
    platform::FileRequest request;
    request.name = "game";
    EXPECT_TRUE(platform::PromptFile(request));
    EXPECT_EQ(request.name, "/tmp/game.vlm");
    request.name = "kept";
    EXPECT_FALSE(platform::PromptFile(request));
    EXPECT_EQ(request.name, "kept");
    EXPECT_FALSE(platform::PromptFile(request));  // queue empty: cancelled
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].text, "Do you really want to quit?");
    EXPECT_EQ(prompts.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(prompts.file_requests.size(), 3u);
  }
  EXPECT_EQ(platform::GetPromptHandler(), nullptr);
}

}  // namespace
