/*
 * Sets up a document over the scripted engine and drives it for the tests: starting a game,
 * playing moves, and storing and loading it through in-memory archives. Time is the member now,
 * which the host hooks read and the play helpers advance before each move. StartGame comes before
 * any moves, and it empties the engine's call list and the prompts so that a test sees only what
 * it caused itself.
 */
#include "tests/app/saved_game_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

// The hooks capture this, so a test moves time by assigning to now or ms, and the object must stay
// at one address.
GameFiles::GameFiles()
    : hooks_(platform::HostHooks{{}, {}, {}, {}, {}, [this] { return now; }, [this] { return ms; }}) {
  doc = std::make_unique<CZentarDoc>(engine, &host);
  game = &doc->Game();
  // Starts the first move's time at the fixture's clock, so advancing now by 5 gives a move of 5
  // seconds.
  doc->Clock().m_timeMoveStart = now;
  static int made = 0;
  // The process id and the counter keep directories apart between parallel runs and between two
  // fixtures in one test.
  dir_ = std::filesystem::temp_directory_path() /
         ("saved_games_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::create_directories(dir_);
  engine.calls.clear();
}

GameFiles::~GameFiles() {
  std::error_code ec;
  // The error_code form reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(dir_, ec);
}

void GameFiles::StartGame(int32_t black_type, int32_t white_type, int32_t size) {
  game->Settings().m_nPlayerType[0] = black_type;
  game->Settings().m_nPlayerType[1] = white_type;
  engine.command(ENGINE_CMD_SET_BOARD_SIZE, size, 0);
  game->NewGame(1);
  // Cleared after NewGame, so flags it may leave set do not carry into play.
  game->Settings().m_nGameFlags &= ~(GF_STOPPED | GF_MARKING | GF_GAME_OVER);
  engine.calls.clear();
  prompts.messages.clear();
}

void GameFiles::PlayMoves(int n, int64_t seconds) {
  for (int i = 0; i < n; ++i) {
    now += seconds;
    engine_move_record r{0, make_stone_value(game->GetSideToMove()), NO_POINT_WORD, engine.FirstEmpty()};
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(game->PlayPointMove(&r));
  }
}

void GameFiles::PlayAt(int32_t x, int32_t y, int64_t seconds) {
  now += seconds;
  engine_move_record r{0, make_stone_value(game->GetSideToMove()), NO_POINT_WORD, make_interface_point(x, y)};
  ASSERT_TRUE(game->PlayPointMove(&r));
}

std::vector<uint8_t> GameFiles::Store(const std::string& name) {
  platform::Archive ar = platform::Archive::ForStoring(name);
  EXPECT_TRUE(doc->Serialize(ar)) << name;
  return ar.Bytes();
}

bool GameFiles::Load(std::vector<uint8_t> bytes, const std::string& name) {
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), name);
  // Old contents go first, so a refused file leaves an empty game, as ExpectFreshGame requires.
  // OnGameLoaded runs only after a successful read.
  doc->DeleteContents();
  const bool ok = doc->Serialize(ar);
  if (ok) doc->OnGameLoaded();
  return ok;
}

bool GameFiles::LoadText(const std::string& text, const std::string& name) {
  return Load(std::vector<uint8_t>(text.begin(), text.end()), name);
}

std::vector<std::string> GameFiles::Texts() const {
  std::vector<std::string> out;
  for (const auto& m : prompts.messages) out.push_back(m.text);
  return out;
}

void GameFiles::ExpectFreshGame() {
  EXPECT_TRUE(game->Moves().empty());
  EXPECT_EQ(engine.record.size(), 0u);
  EXPECT_EQ(engine.position, 0);
  EXPECT_EQ(game->Settings().m_nGameFlags & (GF_RESIGNED | GF_SETUP_POSITION | GF_GAME_OVER | GF_MARKING), 0);
  EXPECT_EQ(doc->PathName(), "");
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
