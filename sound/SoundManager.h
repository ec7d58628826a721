// The document's sound service: the stone click when a move is shown,
// background music streamed from WAV files, the volumes, the click's
// switch and the chosen track (kept in the settings), and the Sound
// Settings dialog. It drives a CTrillSound of 10 slots.
//
// Files, relative to the program's folder (the current directory): the
// click "../Sounds/stone.wav"; music "../Sounds/BGM*.wav", then
// "data/BGM*.WAV" on every mounted CD or DVD (iso9660 or udf), both
// matched ignoring case. The music list is "No Music (Refresh List)", the
// files found, "Random"; a track is an index into it.
//
// Settings: profile "Velmora1" of the program's company key, section
// "Sound Settings " (with its trailing blank): "StoneOnOff", "StoneVol",
// "BGMTrack", "BGMVolume".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/TrillSound.h"

// Posted to the main window when the music stream's slot is released.
inline constexpr uint32_t WM_MUSIC_STREAM_END_MESSAGE = 0x463;

class CSoundManager {
 public:
  static constexpr int32_t kSlots = 10;
  static constexpr const char* kSection = "Sound Settings ";
  static constexpr const char* kProfile = "Velmora1";
  static constexpr const char* kStoneFile = "../Sounds/stone.wav";
  static constexpr const char* kSoundsFolder = "../Sounds";

  CSoundManager();
  virtual ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  void LoadSettings();
  void SaveSettings();
  // Once the main window exists; false when there is no sound at all.
  bool Init(void* window);

  void PlayStoneSound();
  int32_t GetStoneVolume();
  void SetStoneVolume(int32_t v);
  bool IsStoneLoaded() const { return m_nStoneSlot >= 0; }
  bool IsStoneOn() const { return m_bStoneOn; }
  void SetStoneOn(bool on) { m_bStoneOn = on; }
  int32_t GetMusicVolume() const { return m_nMusicVolume; }
  void SetMusicVolume(int32_t v);
  int32_t GetMusicTrack() const { return m_nTrack; }

  void SelectMusicTrack(int32_t track);
  void PlayMusicTrack();
  void RestartMusic() { SelectMusicTrack(m_nTrack); }
  void PauseMusic();
  void ResumeMusic();

  void BuildMusicList();
  void ScanMusicFiles();
  bool IsMusicListed(const std::string& path) const;
  const std::vector<std::string>& MusicList() const { return m_musicList; }

  // Command 32812: the dialog; everything but OK puts the settings back.
  void DoSoundSettings();
  // What runs the dialog (the desktop program installs it); true for OK.
  // Without one nothing is shown and nothing changes.
  using SettingsDialog = std::function<bool(CSoundManager&)>;
  static void SetSettingsDialog(SettingsDialog dialog);

  // For tests: the mount table searched for discs, the slots.
  void SetMountTable(std::string path) { m_strMountTable = std::move(path); }
  CTrillSound& Sound() { return m_sound; }
  int32_t StoneSlot() const { return m_nStoneSlot; }
  int32_t MusicSlot() const { return m_nMusicSlot; }

 private:
  std::vector<std::string> m_musicList;
  CTrillSound m_sound;
  int32_t m_nStoneSlot = -1;
  bool m_bStoneOn = false;
  int32_t m_nStoneVolume = 0;
  int32_t m_nTrack = 4;
  int32_t m_nMusicSlot = -1;
  void* m_pWindow = nullptr;
  int32_t m_nMusicVolume = 0;
  std::string m_strMountTable = "/proc/self/mounts";
};
