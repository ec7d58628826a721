// The document's file handling: the format by extension, the whole-file
// read, the failed load's reset, the replacing save and the steps after a
// load.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/core/ZentarDoc.h"

#include <exception>
#include "app/core/game_state_block.h"
#include "platform/core/host_hooks.h"
#include "platform/core/prompt.h"
#include "platform/core/replace_file.h"
#include "res/resource.h"

namespace {

// The refusal's line for a file over the read limit.
std::string TooLargeText() {
  const size_t limit = CZentarDoc::kMaxFileBytes;
  return "The file is too large: a game file holds at most " + std::to_string(limit >> 20) + " MiB (" +
         std::to_string(limit) + " bytes).";
}

}  // namespace

std::string BadFormatText(const std::string& file_name) {
  // kBadFormatMessage begins with its one "%1".
  return file_name + (kBadFormatMessage + 2);
}

std::string RefusedExtensionText(const std::string& file_name) {
  return file_name + ": a game is saved and loaded only as .vlm, .sgf or .sav. Choose another name.";
}

void TellSettingsWriteFailures(bool on) {
  if (!on) {
    platform::SetProfileWriteFailureListener(nullptr);
    return;
  }
  auto told = std::make_shared<bool>(false);
  platform::SetProfileWriteFailureListener([told](const std::string& why) {
    if (*told) return;
    *told = true;
    platform::ShowMessage("The settings could not be saved: " + why +
                              ".\nSettings changed in this session may not be kept.",
                          platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  });
}

namespace {

// The formats Serialize knows, by extension (compared ignoring case).
constexpr const char* kFormatExtensions[] = {".vlm", ".sgf", ".sav"};

bool IsFormatExtension(std::string ext) {
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(std::begin(kFormatExtensions), std::end(kFormatExtensions), ext) != std::end(kFormatExtensions);
}

// The extension of the name's last part; a name that is only an extension
// (".vlm") has none.
std::string ExtensionOf(const std::string& name) {
  return std::filesystem::path(name).filename().extension().string();
}

// Where the last prompt's file was chosen, for the next prompt of this run.
std::string& LastPromptFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string PromptStartFolder(const std::string& name) {
  const std::filesystem::path offered(name);
  if (offered.has_parent_path()) return offered.parent_path().string();
  if (!LastPromptFolder().empty()) return LastPromptFolder();
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : "/";
}

void ForgetPromptFolder() { LastPromptFolder().clear(); }

bool PromptDocFileName(std::string& name, uint32_t title, bool open) {
  const std::string ext(res::StringField(IDS_DOCUMENT, DOC_FILTER_EXT));
  if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
    name.erase(name.size() - ext.size());
  platform::FileRequest request;
  request.open = open;
  request.title = std::string(res::String(title));
  request.filter_name = std::string(res::StringField(IDS_DOCUMENT, DOC_FILTER_NAME));
  request.pattern = "*" + ext;
  request.more_filters = {{kSgfFilterName, "*.sgf"}, {kSavFilterName, "*.sav"}};
  // Never the program's own folder, where it runs from: the game's folder,
  // else the last one chosen, else home.
  const std::filesystem::path folder(PromptStartFolder(name));
  const std::string file_part = std::filesystem::path(name).filename().string();
  request.name = file_part.empty() ? (folder / "").string() : (folder / file_part).string();
  request.overwrite_prompt = true;
  request.path_must_exist = true;
  for (;;) {
    const bool ok = platform::PromptFile(request);
    if (ok) {
      name = request.name;
      LastPromptFolder() = std::filesystem::path(name).parent_path().string();
    }
    // A name typed with one of the formats' extensions keeps it and is
    // saved in that format; one without gets the chosen filter's (the
    // program's own when cancelled).
    const std::string typed_ext = ExtensionOf(name);
    if (typed_ext.empty()) {
      const int filter = ok ? request.filter_index : 0;
      name += filter == 1 ? ".sgf" : filter == 2 ? ".sav" : ext;
      return ok;
    }
    if (!ok || IsFormatExtension(typed_ext)) return ok;
    // Refused before anything is read or written; the prompt comes back
    // on that name, so a save on the way out of the program goes on.
    platform::ShowMessage(RefusedExtensionText(name), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    request.name = name;
  }
}

void CZentarDoc::DeleteContents() {
  m_game.ClearMoveList();
  m_recordEnd = {};
  m_pHost->MoveListReset();
}

bool CZentarDoc::OnOpenDocument(const std::string& path) {
  // Loading is deferred out of a search by the commands; should one get
  // here, the game is left alone.
  if (m_game.IsThinking()) return false;
  std::vector<uint8_t> bytes;
  const platform::ReadFileResult read = platform::ReadWholeFile(path, bytes, kMaxFileBytes);
  if (read == platform::ReadFileResult::CannotOpen) {
    // Nothing was read: the game stays as it was.
    platform::ShowMessage("Cannot open " + path + ".", platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return false;
  }
  DeleteContents();
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), path);
  bool ok = false;
  if (read == platform::ReadFileResult::TooLarge) {
    m_strRefusalDetail = TooLargeText();
    RefuseLoad(ar, TakeSnapshot());
  } else {
    ok = Serialize(ar);
  }
  // Loaded, or reset to a fresh game: either way nothing is unsaved, and
  // the framework must not start another new document over the reset.
  SetModified(false);
  if (ok) {
    OnGameLoaded();
    m_pWindows->AddToRecentFileList(path);
  }
  return ok;
}

bool CZentarDoc::ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  const platform::ReadFileResult read = platform::ReadWholeFile(path, bytes, kMaxFileBytes);
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), path);
  if (read != platform::ReadFileResult::Ok) {
    if (read == platform::ReadFileResult::TooLarge) m_strRefusalDetail = TooLargeText();
    RefuseLoad(ar, TakeSnapshot());
    return false;
  }
  return Serialize(ar);
}

bool CZentarDoc::WriteEngineBlock(platform::Archive& ar) {
  const int32_t length = Cmd(ENGINE_CMD_SAVE_GAME_STATE, 0, 2);
  if (length < static_cast<int32_t>(GAME_STATE_RECORD_BYTES) || length > static_cast<int32_t>(GAME_STATE_BLOCK_MAX))
    return false;
  std::vector<uint8_t> block(static_cast<size_t>(length), 0);
  Cmd(ENGINE_CMD_SAVE_GAME_STATE, reinterpret_cast<intptr_t>(block.data()), 2);
  std::fill(block.begin() + GAME_STATE_RECORD_BYTES, block.end(), 0);  // filler: always zero in a file
  ar.WriteDword(static_cast<uint32_t>(block.size()));
  ar.WriteBytes(block.data(), block.size());
  return true;
}

bool CZentarDoc::WriteFile(const std::string& path) {
  platform::Archive ar = platform::Archive::ForStoring(path);
  // The extension is tested before anything is written, and the old file is
  // replaced only by a complete new one.
  if (!ar.HasExtension(".vlm") && !ar.HasExtension(".sav") && !ar.HasExtension(".sgf")) {
    platform::ShowMessage(BadFormatText(path), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return false;
  }
  // Renaming would replace a read-only file as readily as any other. The
  // message says why, as the system does ("No space left on device").
  std::string reason, error;
  if (platform::IsReadOnlyFile(path)) {
    reason = "The file is read-only";
  } else if (!Serialize(ar)) {
    reason = "The game could not be stored";
  } else if (!platform::WriteFileReplacing(path, ar.Bytes(), &error)) {
    reason = platform::WriteFailureReason(error);
  } else {
    return true;
  }
  platform::ShowMessage(path + " could not be written.\n" + reason + ".", platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
  return false;
}

bool CZentarDoc::DoSave(const std::string& name, bool replace) {
  std::string target = name;
  // A read-only file is kept: the user is asked for another name.
  if (target.empty() || platform::IsReadOnlyFile(target)) {
    if (target.empty()) target = PathName();
    if (target.empty()) {
      const std::string& title = Title();
      target = title.substr(0, title.find_first_of(" #%;/\\"));
      target.append(res::StringField(IDS_DOCUMENT, DOC_FILTER_EXT));
    }
    if (!PromptDocFileName(target, IDS_SAVE_AS_TITLE, false)) return false;
  }
  {
    platform::HostWaitCursor wait;
    if (!OnSaveDocument(target)) return false;
  }
  if (replace) {
    SetPathName(target);
    m_pWindows->AddToRecentFileList(target);
  }
  return true;
}

bool CZentarDoc::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The writers query the engine's record and the SGF writer moves about
    // in it: never while a search runs on it.
    if (m_game.IsThinking()) return false;
    if (ar.HasExtension(".vlm")) return WriteVlmFile(ar);
    if (ar.HasExtension(".sav")) return WriteSavFile(ar);
    if (ar.HasExtension(".sgf")) return WriteSgf(ar);
    platform::ShowMessage(BadFormatText(ar.FileName()), platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
    return false;
  }

  return Load(ar, true);
}

bool CZentarDoc::ReadReceivedFile(int32_t kind, std::vector<uint8_t> bytes) {
  const char* name = kind == GAME_FILE_SAV ? "received.sav" : kind == GAME_FILE_SGF ? "received.sgf" : "received.vlm";
  platform::Archive ar = platform::Archive::ForLoading(std::move(bytes), name);
  // The peer's bytes: whatever a reader throws ends as a refused file,
  // never as the end of the program.
  const LoadSnapshot before = TakeSnapshot();
  try {
    DeleteContents();
    if (!Load(ar, false)) return false;
  } catch (const std::exception&) {
    m_bRefusalShown = false;
    RefuseLoad(ar, before);
    return false;
  }
  OnGameLoaded();
  UpdateAllViews();
  return true;
}

bool CZentarDoc::Load(platform::Archive& ar, bool opened) {
  // Nothing may change the game under a running search.
  if (m_game.IsThinking()) return false;
  const LoadSnapshot before = TakeSnapshot();
  m_bRefusalShown = false;
  m_strRefusalDetail.clear();
  m_strLoadNote.clear();
  int32_t kind = GAME_FILE_VLM;
  bool ok = false;
  try {
    if (ar.HasExtension(".sav")) {
      kind = GAME_FILE_SAV;
      ok = ReadSavFile(ar);
    } else {
      kind = ar.HasExtension(".sgf") ? GAME_FILE_SGF : GAME_FILE_VLM;
      // Before the peer's acknowledgement an opened file could not reach it.
      if (opened && m_game.IsNetworkGame() && !PeerAcknowledged()) {
        platform::ShowMessage(res::String(IDS_REMOTE_TOO_OLD));
        ResetAfterFailedLoad(before);
        return false;
      }
      ok = kind == GAME_FILE_SGF ? ReadSgf(ar) : ReadVlmFile(ar);
    }
  } catch (const platform::ArchiveError&) {
    ok = false;
  }
  if (!ok) {
    m_strLoadNote.clear();
    RefuseLoad(ar, before);
    return false;
  }
  if (!m_strLoadNote.empty()) {
    platform::ShowMessage(ar.FileName() + " is loaded, with a change.\n" + m_strLoadNote, platform::MessageButtons::Ok,
                          platform::MessageIcon::Information);
    m_strLoadNote.clear();
  }
  if (opened && m_game.IsNetworkGame()) SendGameFile(kind, ar.Bytes());
  return true;
}

CZentarDoc::LoadSnapshot CZentarDoc::TakeSnapshot() {
  return {Cmd(ENGINE_CMD_GET_BOARD_SIZE), m_game.Settings(), m_game.Marks(), m_engine.colours_swapped()};
}

void CZentarDoc::RefuseLoad(const platform::Archive& ar, const LoadSnapshot& before) {
  // The reader's line on what was wrong follows the framework's message.
  if (!m_bRefusalShown)
    platform::ShowMessage(BadFormatText(ar.FileName()) + (m_strRefusalDetail.empty() ? "" : "\n" + m_strRefusalDetail),
                          platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  m_bRefusalShown = false;
  m_strRefusalDetail.clear();
  ResetAfterFailedLoad(before);
}

void CZentarDoc::ResetAfterFailedLoad(const LoadSnapshot& s) {
  GameSettings& settings = m_game.Settings();
  settings = s.settings;
  // A fresh game: no set-up position, count, resignation or marking of the
  // old one carries over.
  settings.m_nGameFlags &= ~(GF_SETUP_POSITION | GF_GAME_OVER | GF_RESIGNED | GF_MARKING);
  m_game.SetScoreMarks(s.marks);
  m_engine.set_colours_swapped(s.swapped);
  if (Cmd(ENGINE_CMD_GET_STATUS) != STATUS_SETUP) Cmd(ENGINE_CMD_SET_GAME_MODE, 1);
  if (Cmd(ENGINE_CMD_GET_BOARD_SIZE) != s.size_index) Cmd(ENGINE_CMD_SET_BOARD_SIZE, s.size_index);
  m_game.NewGame(1);
  if (m_game.IsNetworkGame()) SendGameParams();
  SetPathName("");
  SetModified(false);
  UpdateAllViews();
}

void CZentarDoc::OnGameLoaded() {
  // The pointer: waiting while the engine thinks, or in a network game
  // while the peer is to move (after the game's end: while we are).
  bool wait = Thinking();
  if (m_game.IsNetworkGame()) {
    const bool local_to_move = SideToMove() == LocalSide();
    wait = Phase() == PHASE_ENDED ? local_to_move : !local_to_move;
  }
  m_pWindows->SetLoadedCursor(wait);
  if (m_game.IsNetworkGame() && !m_game.IsComputer(1) && !m_game.IsComputer(2))
    m_game.Settings().m_nClockState = CLOCK_RUNNING;
  if (m_game.Settings().m_nClockState == CLOCK_RUNNING) {
    m_game.StartClock();
  } else {
    m_game.StopClock();
  }
  int32_t taken[2] = {0, 0};
  if (Cmd(ENGINE_CMD_GET_SCORE_INFO, 1, reinterpret_cast<intptr_t>(taken)) == 1) {
    m_game.SetPrisoners(taken[0], taken[1]);
  }
  m_game.CopyBoard();
  m_pHost->SyncShownBoard();
  if (m_game.Settings().m_nGameFlags & GF_MARKING) platform::ShowMessage(res::String(IDS_END_MARKING_HINT));
}

// ---- steps the readers share ------------------------------------------------

int32_t CZentarDoc::ResignerColour(int32_t moves) {
  engine_move_record last{};
  if (moves > 0 && Cmd(ENGINE_CMD_GET_MOVE_RECORD, reinterpret_cast<intptr_t>(&last), moves) != 0)
    return 3 - (stone_value_colour(last.stone) == 2 ? 2 : 1);
  return m_game.Settings().m_nFirstSide == 2 ? 2 : 1;
}

void CZentarDoc::SetResignedFlag() {
  // The flag says the marker is shown: the list ends in one and the engine
  // stands at the end of its record (a game saved while an earlier move was
  // shown keeps its marker, but not the flag).
  const bool at_end = Cmd(ENGINE_CMD_GET_MOVE_NUMBER) == Cmd(ENGINE_CMD_GET_MOVE_COUNT) + 1;
  if (m_game.IsResigned() && at_end) {
    m_game.Settings().m_nGameFlags |= GF_RESIGNED;
  } else {
    m_game.Settings().m_nGameFlags &= ~GF_RESIGNED;
  }
}

void CZentarDoc::DeriveFirstSide() {
  if (m_game.GetMoveCount() == 0) return;
  // The parity of the engine's own move number: a shown resignation adds a
  // list entry, not a move.
  const int32_t n = Cmd(ENGINE_CMD_GET_MOVE_NUMBER);
  const int32_t c = Cmd(ENGINE_CMD_GET_COLOUR_TO_MOVE) == 2 ? 2 : 1;
  m_game.Settings().m_nFirstSide = (n % 2 == 1) ? c : 3 - c;
}
