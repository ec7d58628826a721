// Plays a MIDI file through the command-string service of the platform
// layer (platform/audio/midi_service.h) under the alias MIDI_PLAYER. The
// path is the current folder, a separator and the file name. Nothing in the
// program constructs it (the music is played from WAV files).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/audio/midi_service.h"

class CMidiPlayer {
 public:
  // The open error before any open: nothing is open.
  static constexpr uint32_t kNotOpened = 0xFFFFFFFFu;
  // The open error when there is no MIDI output device.
  static constexpr uint32_t kNoDevice = 1;

  // The service defaults to the platform's current one; the string lookup
  // to the program's string table.
  explicit CMidiPlayer(platform::audio::MidiService* service = nullptr,
                       std::function<std::string_view(uint32_t)> strings = {});
  virtual ~CMidiPlayer();
  CMidiPlayer(const CMidiPlayer&) = delete;
  CMidiPlayer& operator=(const CMidiPlayer&) = delete;

  bool Open(int32_t string_id);
  bool OpenFile(const std::string& name);
  bool Play();
  bool PlayResource(int32_t string_id);
  bool PlayFile(const std::string& name);
  bool Stop();
  bool Pause();
  bool Resume();
  // v from 0 to 40 (clamped), on both channels of every device.
  void SetVolume(int32_t v);
  // 0 to 40, from the last device.
  int32_t GetVolume();
  // 1 playing, 2 paused, 3 stopped, 4 any other answer; 0 when not open.
  int32_t GetStatus();

  int32_t m_nStringId = 0;
  std::string m_strPath;
  uint32_t m_nOpenError = kNotOpened;

 private:
  platform::audio::MidiService& Service();
  // The current folder, a separator, the name.
  void BuildPath(const std::string& name);
  bool OpenPath();
  uint32_t Send(const std::string& command, std::string* answer = nullptr);
  std::string StatusMode();

  platform::audio::MidiService* m_pService;
  std::function<std::string_view(uint32_t)> m_strings;
};
