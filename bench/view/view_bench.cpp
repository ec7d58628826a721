// The board view's own figures: a full repaint of a 19x19 game with every
// move number shown, for each window size class, and showing one move.
// Needs a display (xvfb-run bench/view/view_bench).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ui/ZentarApp.h"
#include "app/ui/ZentarView.h"
#include "platform/core/prompt.h"
#include "platform/wx/app.h"
#include "platform/wx/frame.h"

namespace {

std::unique_ptr<CZentarApp> g_program;

// A 19x19 game of two humans with 120 stones spread over the board.
void StartGame() {
  CZentarDoc& doc = *g_program->m_pDoc;
  CGameController& g = doc.m_game;
  doc.EngineCommand(ENGINE_CMD_SET_BOARD_SIZE, 2);
  g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  g.NewGame(1);
  g.Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
  for (int i = 0, played = 0; played < 120 && i < 361; ++i) {
    const int x = (i * 7) % 19 + 1, y = (i * 11) % 19 + 1;
    engine_move_record r{0, make_stone_value(g.GetSideToMove()), 0, make_interface_point(x, y)};
    if (g.PlayPointMove(&r)) ++played;
  }
  doc.m_nDocFlags = (doc.m_nDocFlags & ~DF_NUMBERS_NONE) | DF_NUMBERS_ALL;
}

void BM_FullRepaint19AllNumbers(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  g_program->MainFrame()->SetSize(width, width * 3 / 4);
  CZentarView& view = *g_program->m_pBoardView;
  // The new size reaches the panes through the toolkit's events.
  for (int i = 0; i < 200 && g_program->MainFrame()->GetSize().GetWidth() != width; ++i) {
    platform::App::Get()->PumpWaiting();
    wxMilliSleep(5);
  }
  for (int i = 0; i < 20; ++i) {
    platform::App::Get()->PumpWaiting();
    wxMilliSleep(5);
  }
  const wxSize size = view.GetClientSize();
  for (auto _ : state) view.OnDraw(size.GetWidth(), size.GetHeight());
  state.SetLabel(std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight()));
}
BENCHMARK(BM_FullRepaint19AllNumbers)->Arg(640)->Arg(800)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_ShowMove(benchmark::State& state) {
  g_program->MainFrame()->SetSize(800, 600);
  platform::App::Get()->PumpWaiting();
  CZentarView& view = *g_program->m_pBoardView;
  const wxSize size = view.GetClientSize();
  view.OnDraw(size.GetWidth(), size.GetHeight());
  engine_move_record last{}, previous{};
  CGameController& g = g_program->m_pDoc->m_game;
  g.GetLastMove(&last, true);
  previous = last;
  for (auto _ : state) view.ShowMove(last, &previous, 2);
}
BENCHMARK(BM_ShowMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setenv("NO_AT_BRIDGE", "1", 0);
  // Refused moves of the set-up game answer their boxes by themselves.
  platform::ScriptedPrompts prompts;
  wxApp::SetInstance(new platform::App);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "view_bench: no display\n");
    return 1;
  }
  {
    g_program = std::make_unique<CZentarApp>(*platform::App::Get());
    g_program->m_bSplashWanted = false;  // the window is laid out at once
    if (!g_program->InitInstance({})) return 1;
    StartGame();
    benchmark::RunSpecifiedBenchmarks();
    g_program.reset();
  }
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
