// The program's own saved game (".vlm"): the framework's class record for
// the document, the game's settings, the engine's game state block, the
// move list with times and comments, the clocks, the time settings, the
// timed strengths and the score marks. The reader takes the whole file
// apart and checks it before the first engine command.
#include <algorithm>
#include <cstring>
#include <limits>

#include "app/core/ZentarDoc.h"
#include "app/core/game_state_block.h"
#include "platform/core/prompt.h"
#include "res/resource.h"

namespace {

// The class record is this tag, the schema, the name's length and the name without its terminating
// zero.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kSchema = 1;
constexpr char kClassName[] = "CZentarDoc";
// Longest name or comment taken from a file (the bytes left bound it too).
constexpr size_t kMaxText = size_t{1} << 20;

// Holds what the parser reads apart from the live document, so a file refused or cut short during
// parsing leaves the current game as it was. In the pairs, index 0 is Black and 1 is White.
struct VlmGame {
  int32_t size_index = 0;
  int32_t player_type[2] = {0, 0};
  int32_t level[2] = {1, 1};
  // Komi doubled, so that half points stay whole: 6.5 is kept as 13.
  int32_t komi2 = 0;
  int32_t handicap = 0;
  int32_t flags = 0;
  std::string names[2];
  std::vector<uint8_t> block;
  GameStateInfo info;
  std::vector<MoveListEntry> entries;
  TimeSeconds used[2] = {0, 0};
  int32_t clock_state = CLOCK_RUNNING;
  int32_t main_time[2] = {0, 0}, count_down[2] = {0, 0};
  int32_t timed_strength[2] = {0, 0};
  ScoreMarks marks;
};

// The network case is a result of its own because the reader answers it with a message, while Bad
// is only a failed load.
enum class Parse { Ok, Bad, TimeGameInNetwork };

// File times are unsigned 32-bit words: -5 is written as 0, and anything above 4294967295 as
// 4294967295.
uint32_t SpanWord(TimeSeconds t) {
  return static_cast<uint32_t>(std::clamp<TimeSeconds>(t, 0, std::numeric_limits<uint32_t>::max()));
}

// A seconds word that must fit the controller's int.
bool Seconds(uint32_t v, int32_t& out) {
  if (v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Takes the file apart; throws ArchiveError when it ends early.
Parse ParseVlm(platform::Archive& ar, bool network, VlmGame& g) {
  if (ar.ReadWord() != kNewClassTag) return Parse::Bad;
  // Another schema is another layout: refused, not taken as an empty game.
  if (ar.ReadWord() != kSchema) return Parse::Bad;
  // The length is compared first, so the fixed buffer below is filled exactly: 10 bytes for
  // "CZentarDoc".
  const uint16_t name_len = ar.ReadWord();
  if (name_len != sizeof kClassName - 1) return Parse::Bad;
  char name[sizeof kClassName - 1];
  ar.ReadBytes(name, sizeof name);
  if (std::memcmp(name, kClassName, sizeof name) != 0) return Parse::Bad;

  // Read as unsigned, so one upper bound also refuses negative values: -1 arrives as 4294967295.
  // The player types and the handicap below rely on the same trick.
  const uint32_t size_index = ar.ReadDword();
  if (size_index > 2) return Parse::Bad;
  g.size_index = static_cast<int32_t>(size_index);
  for (int32_t& type : g.player_type) {
    const uint32_t v = ar.ReadDword();
    if (v > 1) return Parse::Bad;
    type = static_cast<int32_t>(v);
  }
  // Levels are pulled into range instead of refused: 0 becomes 1 and 9 becomes 5.
  for (int32_t& level : g.level) level = static_cast<int32_t>(std::clamp<uint32_t>(ar.ReadDword(), 1, 5));
  g.komi2 = static_cast<int32_t>(ar.ReadDword());  // komi x 2 as the writer's int
  const uint32_t handicap = ar.ReadDword();
  if (handicap > 9) return Parse::Bad;
  g.handicap = static_cast<int32_t>(handicap);
  g.flags = static_cast<int32_t>(ar.ReadDword());
  g.names[0] = ar.ReadCString(kMaxText);
  g.names[1] = ar.ReadCString(kMaxText);

  const uint32_t length = ar.ReadDword();
  // Bounding the length before the resize keeps a damaged word from asking for a huge buffer.
  if (length < GAME_STATE_RECORD_BYTES || length > GAME_STATE_BLOCK_MAX) return Parse::Bad;
  g.block.resize(length);
  ar.ReadBytes(g.block.data(), length);
  // This also fills g.info, whose move count decides how many list entries may follow.
  if (!CheckGameStateBlock(g.block, g.size_index, &g.info)) return Parse::Bad;

  // One entry per recorded move, and a resignation marker only as one more
  // entry at the end carrying the next move's number.
  const uint32_t count = ar.ReadDword();
  const auto moves = static_cast<uint32_t>(g.info.game_moves);
  if (count != moves && count != moves + 1) return Parse::Bad;
  for (uint32_t i = 1; i <= count; ++i) {
    MoveListEntry e;
    e.kind = static_cast<int32_t>(ar.ReadDword());
    e.time = ar.ReadDword();
    e.comment = ar.ReadCString(kMaxText);
    e.total = ar.ReadDword();
    const bool marker = (e.kind & MOVE_KIND_RESIGN) != 0;
    // With 40 recorded moves, entries 1 to 40 must not carry the resign bit, and a 41st is
    // accepted only if its kind is exactly (41 << 16) | MOVE_KIND_RESIGN.
    if (i <= moves ? marker : static_cast<uint32_t>(e.kind) != (((moves + 1) << 16) | MOVE_KIND_RESIGN))
      return Parse::Bad;
    g.entries.push_back(std::move(e));
  }
  // The text is dropped, but it must be read to keep the following words in step.
  ar.ReadCString(kMaxText);  // reserved text
  g.used[0] = ar.ReadDword();
  g.used[1] = ar.ReadDword();
  const uint32_t clock_state = ar.ReadDword();
  if (clock_state != CLOCK_RUNNING && clock_state != CLOCK_STOPPED) return Parse::Bad;
  g.clock_state = static_cast<int32_t>(clock_state);
  // The || operators run left to right, which keeps the reads in file order: both main times, then
  // both countdowns.
  if (!Seconds(ar.ReadDword(), g.main_time[0]) || !Seconds(ar.ReadDword(), g.main_time[1]) ||
      !Seconds(ar.ReadDword(), g.count_down[0]) || !Seconds(ar.ReadDword(), g.count_down[1]))
    return Parse::Bad;
  // Any countdown makes this a time game. The rest of the file is left unread, since the load is
  // refused anyway.
  if (network && (g.count_down[0] != 0 || g.count_down[1] != 0)) return Parse::TimeGameInNetwork;
  for (int32_t& strength : g.timed_strength) {
    const uint32_t v = ar.ReadDword();
    if (v > 100) return Parse::Bad;
    strength = static_cast<int32_t>(v);
  }
  ar.ReadBytes(g.marks.marks.data(), g.marks.marks.size());
  // Each mark is range-checked here, as the bytes were copied in raw.
  for (uint8_t m : g.marks.marks)
    if (m > MARK_DEAD_BLACK) return Parse::Bad;
  return Parse::Ok;
}

}  // namespace

// The fields carry no tags, so their order and widths must match ParseVlm exactly, and a change to
// either side needs the same change in the other. When the engine block fails, the fields before
// it are already in the archive.
bool CZentarDoc::WriteVlmFile(platform::Archive& ar) {
  CGameController& g = m_game;
  ar.WriteWord(kNewClassTag);
  ar.WriteWord(kSchema);
  ar.WriteWord(sizeof kClassName - 1);
  ar.WriteText(kClassName);
  // The board size comes from the engine, which holds the current one, and not from the settings.
  ar.WriteDword(static_cast<uint32_t>(Cmd(ENGINE_CMD_GET_BOARD_SIZE)));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nPlayerType[0]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nPlayerType[1]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nLevel[0]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nLevel[1]));
  // The signed step keeps a negative komi intact: -0.5 becomes -1, whose bits the reader casts
  // back to -1.
  ar.WriteDword(static_cast<uint32_t>(static_cast<int32_t>(g.Settings().m_fKomi * 2)));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nHandicap));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nGameFlags));
  ar.WriteCString(g.Settings().m_strBlackName);
  ar.WriteCString(g.Settings().m_strWhiteName);

  // The reader expects a length word here and then that many bytes.
  if (!WriteEngineBlock(ar)) return false;

  const int32_t count = std::max(g.GetMoveCount(), 0);
  ar.WriteDword(static_cast<uint32_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    // A fresh entry on each pass keeps one move's comment or time from leaking into the next.
    MoveListEntry e;
    g.GetMoveEntry(i, e);  // a list shorter than the record gives empty entries
    ar.WriteDword(static_cast<uint32_t>(e.kind));
    ar.WriteDword(SpanWord(e.time));
    ar.WriteCString(e.comment);
    ar.WriteDword(SpanWord(e.total));
  }
  ar.WriteCString("");
  ar.WriteDword(SpanWord(g.UsedTime(1)));
  ar.WriteDword(SpanWord(g.UsedTime(2)));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nClockState));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_mainTime[0]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_mainTime[1]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_countDownTime[0]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_countDownTime[1]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nTimedStrength[0]));
  ar.WriteDword(static_cast<uint32_t>(g.Settings().m_nTimedStrength[1]));
  ar.WriteBytes(g.Marks().marks.data(), g.Marks().marks.size());
  return true;
}

// Parsing finishes before anything live is touched, so an ArchiveError for a short file leaves
// this method with the engine and the settings unchanged.
bool CZentarDoc::ReadVlmFile(platform::Archive& ar) {
  CGameController& g = m_game;
  VlmGame file;
  const Parse parsed = ParseVlm(ar, g.IsNetworkGame(), file);
  if (parsed == Parse::TimeGameInNetwork) {
    platform::ShowMessage(res::String(IDS_NO_TIME_GAME_IN_NETWORK));
    // Records that the user has already been told why the load was refused.
    m_bRefusalShown = true;
    return false;
  }
  if (parsed != Parse::Ok) return false;

  // Everything checked: now the engine and the controller.
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  // The state block was checked against this same size index, so the engine gets the size before
  // the block.
  Cmd(ENGINE_CMD_SET_BOARD_SIZE, file.size_index);
  g.Settings().m_nPlayerType[0] = file.player_type[0];
  g.Settings().m_nPlayerType[1] = file.player_type[1];
  g.Settings().m_nLevel[0] = file.level[0];
  g.Settings().m_nLevel[1] = file.level[1];
  g.Settings().m_fKomi = static_cast<float>(file.komi2) * 0.5f;
  g.Settings().m_nHandicap = file.handicap;
  // Side 2 is White, who moves first when Black has handicap stones.
  if (file.handicap != 0) g.Settings().m_nFirstSide = 2;
  // Whether this is a network game follows the current session and never the file. In a network
  // game both sides become human, whatever the file says.
  if (g.IsNetworkGame()) {
    g.Settings().m_nGameFlags = file.flags | GF_NETWORK;
    g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  } else {
    g.Settings().m_nGameFlags = file.flags & ~GF_NETWORK;
  }
  g.Settings().m_strBlackName = file.names[0];
  g.Settings().m_strWhiteName = file.names[1];
  // This must follow the network adjustment above: with both types forced to 0 there, a network
  // game never swaps.
  m_engine.set_colours_swapped(g.Settings().m_nPlayerType[1] == 1);
  if (Cmd(ENGINE_CMD_LOAD_GAME_STATE, reinterpret_cast<intptr_t>(file.block.data()), 2) == 0) return false;
  // The records below are fetched by move number, so the engine's count has to agree with the one
  // the entries were checked against.
  if (Cmd(ENGINE_CMD_GET_MOVE_COUNT) != file.info.game_moves) return false;

  g.ClearMoveList();
  for (size_t i = 0; i < file.entries.size(); ++i) {
    const MoveListEntry& e = file.entries[i];
    g.AppendMoveEntry(e);
    // A resignation has no engine record, so it must skip the lookup below. Records count from 1,
    // hence i + 1 there.
    if (e.IsResignMarker()) {
      m_pHost->MoveListAddResign(ResignerColour(file.info.game_moves), e);
      continue;
    }
    engine_move_record r{};
    if (Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&r), static_cast<intptr_t>(i + 1)) == 0)
      return false;
    m_pHost->MoveListAddMove(r, e);
  }
  SetResignedFlag();
  g.SetUsedTime(1, file.used[0]);
  g.SetUsedTime(2, file.used[1]);
  g.Settings().m_nClockState = file.clock_state;
  for (int i = 0; i < 2; ++i) {
    g.Settings().m_mainTime[i] = file.main_time[i];
    g.Settings().m_countDownTime[i] = file.count_down[i];
    g.Settings().m_nTimedStrength[i] = file.timed_strength[i];
  }
  g.SetScoreMarks(file.marks);
  DeriveFirstSide();
  return true;
}
