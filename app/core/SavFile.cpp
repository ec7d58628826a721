// The older fixed-layout saved game (".sav"): settings in words, the
// engine's game state block, and one 120-byte entry per move with the
// move's time as text.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/core/ZentarDoc.h"
#include "app/core/game_state_block.h"

namespace {

constexpr uint32_t kSavMarkerFlag = 0x1000;

// One move of the file, 120 bytes.
struct SavMoveEntry {
  engine_move_record record{};  // bytes 0..15 as the engine reports the move
  char time[64] = {};           // "%H:%M:%S", zero-filled
  char text2[25] = {};
  char text3[3] = {};
  uint32_t reserved[3] = {};
};
constexpr size_t kSavEntryBytes = 120;

// "HH:MM:SS" of a span; hours beyond two digits are written as 99:59:59.
void FormatTime(TimeSeconds t, char out[64]) {
  t = std::clamp<TimeSeconds>(t, 0, 99 * 3600 + 59 * 60 + 59);
  std::snprintf(out, 64, "%02d:%02d:%02d", static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60),
                static_cast<int>(t % 60));
}

bool TwoDigits(const char* p, int32_t limit, int32_t& out) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
  out = (p[0] - '0') * 10 + (p[1] - '0');
  return out < limit;
}

bool ParseTime(const char text[64], TimeSeconds& out) {
  int32_t h = 0, m = 0, s = 0;
  if (!TwoDigits(text, 100, h) || text[2] != ':' || !TwoDigits(text + 3, 60, m) || text[5] != ':' ||
      !TwoDigits(text + 6, 60, s))
    return false;
  out = h * 3600 + m * 60 + s;
  return true;
}

void WriteEntry(platform::Archive& ar, const SavMoveEntry& e) {
  ar.WriteDword(e.record.flags);
  ar.WriteDword(e.record.stone);
  ar.WriteDword(e.record.reserved);
  ar.WriteDword(e.record.point);
  ar.WriteBytes(e.time, sizeof e.time);
  ar.WriteBytes(e.text2, sizeof e.text2);
  ar.WriteBytes(e.text3, sizeof e.text3);
  for (uint32_t w : e.reserved) ar.WriteDword(w);
}

SavMoveEntry ReadEntry(platform::Archive& ar) {
  SavMoveEntry e;
  e.record.flags = ar.ReadDword();
  e.record.stone = ar.ReadDword();
  e.record.reserved = ar.ReadDword();
  e.record.point = ar.ReadDword();
  ar.ReadBytes(e.time, sizeof e.time);
  ar.ReadBytes(e.text2, sizeof e.text2);
  ar.ReadBytes(e.text3, sizeof e.text3);
  for (uint32_t& w : e.reserved) w = ar.ReadDword();
  return e;
}

struct SavGame {
  int32_t size_index = 0;
  int32_t is_human[2] = {1, 1};
  int32_t level = 1;
  int32_t komi2 = 0;
  int32_t handicap = 0;
  bool setup = false;
  std::vector<uint8_t> block;
  GameStateInfo info;
  std::vector<SavMoveEntry> entries;
  std::vector<TimeSeconds> times;
};

// Takes the file apart and checks it; throws ArchiveError when it ends early.
bool ParseSav(platform::Archive& ar, SavGame& g) {
  const uint16_t size_index = ar.ReadWord();
  if (size_index > 2) return false;
  g.size_index = size_index;
  for (int32_t& human : g.is_human) {
    const uint16_t v = ar.ReadWord();
    if (v > 1) return false;
    human = v;
  }
  g.level = std::clamp<int32_t>(ar.ReadWord(), 1, 5);
  g.komi2 = static_cast<int16_t>(ar.ReadWord());  // the writer's int in 16 bits: a reverse komi is negative
  ar.ReadWord();  // reserved
  const uint16_t handicap = ar.ReadWord();
  if (handicap > 9) return false;
  g.handicap = handicap;
  g.setup = ar.ReadByte() != 0;
  ar.ReadByte();  // network byte: the current game decides

  const uint32_t length = ar.ReadDword();
  if (length < GAME_STATE_RECORD_BYTES || length > GAME_STATE_BLOCK_MAX) return false;
  g.block.resize(length);
  ar.ReadBytes(g.block.data(), length);
  if (!CheckGameStateBlock(g.block, g.size_index, &g.info)) return false;

  const uint32_t count = ar.ReadDword();
  const auto moves = static_cast<uint32_t>(g.info.game_moves);
  if (count != moves && count != moves + 1) return false;
  ar.ReadDword();  // current index: the block holds the position
  if (count > ar.Remaining() / kSavEntryBytes) return false;
  for (uint32_t i = 1; i <= count; ++i) {
    SavMoveEntry e = ReadEntry(ar);
    const bool marker = (e.record.flags & kSavMarkerFlag) != 0;
    // The marker only as the one extra entry, carrying its own number.
    if (marker != (i > moves)) return false;
    if (marker && e.record.reserved != i) return false;
    // A move's colour picks the running total; a marker copies the words of
    // the move before it, which is zero for a first entry.
    const int32_t colour = stone_value_colour(e.record.stone);
    if (!(colour == 1 || colour == 2 || (marker && i == 1))) return false;
    TimeSeconds t = 0;
    e.time[sizeof e.time - 1] = '\0';
    if (!ParseTime(e.time, t)) return false;
    g.times.push_back(t);
    g.entries.push_back(e);
  }
  return true;
}

}  // namespace

bool CZentarDoc::WriteSavFile(platform::Archive& ar) {
  CGameController& g = m_game;
  ar.WriteWord(static_cast<uint16_t>(Cmd(ENGINE_CMD_GET_BOARD_SIZE)));
  ar.WriteWord(static_cast<uint16_t>(1 - g.Settings().m_nPlayerType[0]));
  ar.WriteWord(static_cast<uint16_t>(1 - g.Settings().m_nPlayerType[1]));
  const int32_t level = g.IsComputer(1) ? g.Settings().m_nLevel[0] : g.IsComputer(2) ? g.Settings().m_nLevel[1] : g.Settings().m_nLevel[0];
  ar.WriteWord(static_cast<uint16_t>(level));
  ar.WriteWord(static_cast<uint16_t>(static_cast<int32_t>(g.Settings().m_fKomi * 2)));
  ar.WriteWord(0);
  ar.WriteWord(static_cast<uint16_t>(g.Settings().m_nHandicap));
  ar.WriteByte((g.Settings().m_nGameFlags & GF_SETUP_POSITION) ? 1 : 0);
  ar.WriteByte((g.Settings().m_nGameFlags & GF_NETWORK) ? 1 : 0);

  if (!WriteEngineBlock(ar)) return false;

  const int32_t count = std::max(g.GetMoveCount(), 0);
  ar.WriteDword(static_cast<uint32_t>(count));
  ar.WriteDword(count < 2 ? 0 : static_cast<uint32_t>(std::max(g.CurrentMoveNumber() - 2, 0)));
  // The record buffer carries over: a marker has no engine record and
  // keeps the words of the move before it.
  engine_move_record record{};
  for (int32_t i = 1; i <= count; ++i) {
    MoveListEntry entry;
    g.GetMoveEntry(i, entry);
    SavMoveEntry e;
    if (entry.IsResignMarker()) {
      e.record = record;
      e.record.flags |= kSavMarkerFlag;
      e.record.reserved = static_cast<uint32_t>(entry.MoveNumber());
    } else {
      Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&record), i);
      e.record = record;
    }
    FormatTime(entry.time, e.time);
    WriteEntry(ar, e);
  }
  return true;
}

bool CZentarDoc::ReadSavFile(platform::Archive& ar) {
  CGameController& g = m_game;
  SavGame file;
  if (!ParseSav(ar, file)) return false;

  Cmd(ENGINE_CMD_SET_BOARD_SIZE, file.size_index);
  g.Settings().m_nPlayerType[0] = 1 - file.is_human[0];
  g.Settings().m_nPlayerType[1] = 1 - file.is_human[1];
  g.Settings().m_nLevel[0] = g.Settings().m_nLevel[1] = file.level;
  g.Settings().m_fKomi = static_cast<float>(file.komi2) * 0.5f;
  g.Settings().m_nHandicap = file.handicap;
  g.Settings().m_nGameFlags &= GF_NETWORK;
  if (g.IsNetworkGame()) g.Settings().m_nPlayerType[0] = g.Settings().m_nPlayerType[1] = 0;
  if (file.setup) g.Settings().m_nGameFlags |= GF_SETUP_POSITION;
  if (Cmd(ENGINE_CMD_LOAD_GAME_STATE, reinterpret_cast<intptr_t>(file.block.data()), 2) == 0) return false;
  if (Cmd(ENGINE_CMD_GET_MOVE_COUNT) != file.info.game_moves) return false;

  g.ClearMoveList();
  g.Settings().m_nFirstSide = file.handicap != 0 ? 2 : 1;
  DeriveFirstSide();
  TimeSeconds totals[2] = {0, 0};
  int32_t previous_colour = 0;
  for (size_t i = 0; i < file.entries.size(); ++i) {
    const SavMoveEntry& e = file.entries[i];
    const bool marker = (e.record.flags & kSavMarkerFlag) != 0;
    // A marker's words are the previous move's: the resigning side is the
    // other colour.
    int32_t colour = stone_value_colour(e.record.stone) == 1 ? 1 : 2;
    if (marker) colour = previous_colour == 0 ? ResignerColour(0) : 3 - previous_colour;
    previous_colour = colour;
    totals[colour - 1] += file.times[i];
    const int32_t number = static_cast<int32_t>(i + 1);
    MoveListEntry entry{file.times[i], totals[colour - 1], marker ? (number << 16) | MOVE_KIND_RESIGN : 0, {}};
    g.AppendMoveEntry(entry);
    if (marker) {
      m_pHost->MoveListAddResign(colour, entry);
    } else {
      engine_move_record r = e.record;
      r.flags &= MOVE_FLAG_PASS;
      m_pHost->MoveListAddMove(r, entry);
    }
  }
  SetResignedFlag();
  // Time control comes only from a ".vlm" file: none here.
  for (int i = 0; i < 2; ++i) g.Settings().m_mainTime[i] = g.Settings().m_countDownTime[i] = g.Settings().m_nTimedStrength[i] = 0;
  g.Settings().m_nClockState = CLOCK_RUNNING;
  g.StartClock();
  return true;
}
