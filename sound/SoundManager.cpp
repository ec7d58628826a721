/*
 * Plays the click of a stone and one streamed music track, and keeps their settings in the profile
 * between runs. The constructor only reads the settings; Init starts the engine, loads the click,
 * builds the music list and starts the saved track, and the destructor writes the settings back.
 * m_nStoneSlot and m_nMusicSlot are engine slots, negative when there is none, and are tested
 * before use. m_nTrack is an index into m_musicList, whose first entry means no music and whose
 * last means a random file.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/host_hooks.h"
#include "platform/core/optical_mounts.h"
#include "platform/core/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoMusic = "No Music (Refresh List)";
constexpr const char* kRandom = "Random";

std::mutex g_dialog_lock;
// Created on first use and never deleted, so it outlasts other static objects. Callers must hold
// g_dialog_lock.
CSoundManager::SettingsDialog& Dialog() {
  static auto* dialog = new CSoundManager::SettingsDialog;
  return *dialog;
}

// The settings store of the sound values: the program's own profile.
platform::ProfileStore SoundProfile() {
  return platform::ProfileStore(platform::HostProfile().CompanyKey(), CSoundManager::kProfile);
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "BGM*.wav" ignoring case: Windows file names never cared.
bool IsMusicName(const std::string& name) {
  const std::string n = Lower(name);
  // The minimum of 7 is the prefix plus the suffix, so the two cannot overlap and size() - 4
  // cannot wrap. "bgm.wav" passes, "bg.wav" does not.
  return n.size() >= 7 && n.compare(0, 3, "bgm") == 0 && n.compare(n.size() - 4, 4, ".wav") == 0;
}

// The music files in a folder, by name.
std::vector<std::string> MusicFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that is absent or unreadable gives an empty list instead of an
  // exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string name = it->path().filename().string();
    if (IsMusicName(name)) names.push_back(name);
  }
  // In the order a Windows folder lists them: by name, ignoring case.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    // Names that differ only in case fall back to a plain comparison, which keeps the order fixed.
    // It matters because tracks are chosen by position.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// The "data" folder at a disc's root, whatever case the disc shows.
std::optional<fs::path> DataFolder(const fs::path& root) {
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && Lower(it->path().filename().string()) == "data") return it->path();
  }
  return std::nullopt;
}

std::string AfterLastSlash(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CSoundManager::CSoundManager() { LoadSettings(); }

CSoundManager::~CSoundManager() { SaveSettings(); }

void CSoundManager::SetSettingsDialog(SettingsDialog dialog) {
  std::lock_guard<std::mutex> hold(g_dialog_lock);
  Dialog() = std::move(dialog);
}

void CSoundManager::LoadSettings() {
  const platform::ProfileStore store = SoundProfile();
  m_bStoneOn = store.GetInt(kSection, "StoneOnOff", 1) == 1;
  // The member's present value is the default, so a missing entry leaves it as it was.
  m_nStoneVolume = store.GetInt(kSection, "StoneVol", m_nStoneVolume);
  m_nTrack = store.GetInt(kSection, "BGMTrack", m_nTrack);
  m_nMusicVolume = store.GetInt(kSection, "BGMVolume", m_nMusicVolume);
}

void CSoundManager::SaveSettings() {
  platform::ProfileStore store = SoundProfile();
  if (!store.FilePath()) return;
  store.WriteInt(kSection, "StoneOnOff", m_nStoneSlot >= 0 && m_bStoneOn ? 1 : 0);
  store.WriteInt(kSection, "StoneVol", GetStoneVolume());
  store.WriteInt(kSection, "BGMTrack", m_nTrack);
  store.WriteInt(kSection, "BGMVolume", m_nMusicVolume);
}

bool CSoundManager::Init(void* window) {
  // The engine draws from the same generator.
  std::srand(platform::HostSteadyMs());
  if (!m_sound.Init(window, kSlots)) return false;
  m_pWindow = window;
  m_nStoneSlot = m_sound.LoadSound(kStoneFile);
  // The order counts: the volume reaches the engine only once the click has its slot, and the
  // track number means nothing until the list is built.
  SetStoneVolume(m_nStoneVolume);
  BuildMusicList();
  SelectMusicTrack(m_nTrack);
  return true;
}

void CSoundManager::PlayStoneSound() {
  // The computer's reply can come while the user's click still sounds:
  // it gets a click of its own, from the start.
  if (m_nStoneSlot >= 0 && m_bStoneOn) m_sound.PlayFromStart(m_nStoneSlot);
}

int32_t CSoundManager::GetStoneVolume() {
  if (m_nStoneSlot < 0) return 0;
  return m_sound.GetVolume(m_nStoneSlot, -100, 0);
}

void CSoundManager::SetStoneVolume(int32_t v) {
  m_nStoneVolume = v;
  if (m_nStoneSlot >= 0) m_sound.SetVolume(m_nStoneSlot, v, -100, 0);
}

void CSoundManager::SetMusicVolume(int32_t v) {
  // Remembered even while nothing plays, since PlayMusicTrack applies it to the next stream.
  m_nMusicVolume = v;
  if (m_nMusicSlot >= 0) m_sound.SetVolume(m_nMusicSlot, v, -100, 0);
}

void CSoundManager::SelectMusicTrack(int32_t track) {
  m_nTrack = track;
  // The release posts the end notice, whose handler starts the new track.
  if (m_nMusicSlot >= 0 && m_sound.StopForRelease(m_nMusicSlot)) {
    // Cleared at once so that volume, pause and resume calls leave the released slot alone until
    // the next track starts.
    m_nMusicSlot = -1;
    return;
  }
  PlayMusicTrack();
}

void CSoundManager::PlayMusicTrack() {
  m_nMusicSlot = -1;
  int32_t t = m_nTrack;
  if (t < 1) return;
  const int32_t count = static_cast<int32_t>(m_musicList.size());
  // With three files the count is 5: entries 1 to 3 are files and 4 is Random, so 4 or more draws
  // rand() % 3 + 1. A saved number beyond a list that has shrunk is treated the same way. With no
  // files the count is 2 and t becomes 0, which is silence. m_nTrack is left unchanged, so the
  // next call draws again.
  if (t >= count - 1) {
    t = 0;
    if (count > 2) t = std::rand() % (count - 2) + 1;
  }
  // Entry 0 names no file.
  if (t == 0) return;
  const int32_t slot = m_sound.StreamWave(m_musicList[t], m_pWindow, WM_MUSIC_STREAM_END_MESSAGE);
  if (slot < 0) return;
  m_nMusicSlot = slot;
  m_sound.SetVolume(slot, m_nMusicVolume, -100, 0);
  m_sound.Play(slot, true);
}

void CSoundManager::PauseMusic() {
  if (m_nMusicSlot >= 0) m_sound.Stop(m_nMusicSlot);
}

void CSoundManager::ResumeMusic() {
  if (m_nMusicSlot >= 0) m_sound.Replay(m_nMusicSlot);
}

// The files must stay between the two fixed entries, because PlayMusicTrack relies on the first
// and the last not being files.
void CSoundManager::BuildMusicList() {
  m_musicList.clear();
  m_musicList.emplace_back(kNoMusic);
  ScanMusicFiles();
  m_musicList.emplace_back(kRandom);
}

void CSoundManager::ScanMusicFiles() {
  platform::HostWaitCursor wait;
  // The sounds folder is read first, so its copy is the one listed when a disc holds a file of the
  // same name.
  for (const std::string& name : MusicFilesIn(kSoundsFolder)) m_musicList.push_back(std::string(kSoundsFolder) + "/" + name);
  for (const std::string& point : platform::OpticalMountPoints(m_strMountTable)) {
    const auto data = DataFolder(point);
    if (!data) continue;
    for (const std::string& name : MusicFilesIn(*data)) {
      const std::string path = (*data / name).string();
      if (!IsMusicListed(path)) m_musicList.push_back(path);
    }
  }
}

bool CSoundManager::IsMusicListed(const std::string& path) const {
  // Only the part after the last slash is compared, so the same file name in two folders counts as
  // one piece of music.
  const std::string name = AfterLastSlash(path);
  return std::any_of(m_musicList.begin(), m_musicList.end(),
                     [&](const std::string& entry) { return AfterLastSlash(entry) == name; });
}

void CSoundManager::DoSoundSettings() {
  // Taken before the dialog runs, because it works on this object directly and its changes have to
  // be undone on cancel.
  const int32_t stone_volume = GetStoneVolume(), music_volume = m_nMusicVolume, track = m_nTrack;
  const bool stone_on = m_bStoneOn;
  BuildMusicList();
  SettingsDialog dialog;
  {
    std::lock_guard<std::mutex> hold(g_dialog_lock);
    // The dialog is copied under the lock and run after its release, so it may itself call
    // SetSettingsDialog without a deadlock.
    dialog = Dialog();
  }
  // True keeps the changes. False, or no dialog installed, goes on to restore the old values.
  if (dialog && dialog(*this)) return;
  m_bStoneOn = stone_on;
  SetStoneVolume(stone_volume);
  SetMusicVolume(music_volume);
  // The track is selected again only if it changed, since selecting it restarts the music.
  if (m_nTrack != track) SelectMusicTrack(track);
}
