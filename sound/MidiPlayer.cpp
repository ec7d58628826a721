/*
 * Drives a single sequencer by text commands, with m_nOpenError as the state: 0 means the alias is
 * open, and with any other value the playing, volume and status calls give up at once. A name goes
 * through BuildPath, which sets m_strPath, to OpenPath, which sends the open command and records
 * the result. PlayFile also closes what was open before, so it can change from one tune to the
 * next. Commands pass through Send, where 0 means success.
 */
#include "sound/MidiPlayer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "res/resource.h"

namespace audio = platform::audio;

CMidiPlayer::CMidiPlayer(audio::MidiService* service, std::function<std::string_view(uint32_t)> strings)
    : m_pService(service), m_strings(std::move(strings)) {
  if (!m_strings) m_strings = [](uint32_t id) { return res::String(id); };
}

// The sequencer is closed with the player, so no music outlives it.
CMidiPlayer::~CMidiPlayer() {
  if (m_nOpenError == 0) Send("close MIDI_PLAYER");
}

// Without a service of its own the player asks for the current one at each call, so it holds no
// pointer that could go stale.
audio::MidiService& CMidiPlayer::Service() { return m_pService ? *m_pService : audio::CurrentMidiService(); }

uint32_t CMidiPlayer::Send(const std::string& command, std::string* answer) {
  std::string reply;
  const uint32_t result = Service().SendString(command, reply);
  // The answer is cut to kMidiAnswerChars and is filled in even when the command fails, so callers
  // go by the result.
  if (answer) *answer = reply.substr(0, audio::kMidiAnswerChars);
  return result;
}

void CMidiPlayer::BuildPath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  m_strPath = (ec ? std::string(".") : here.string()) + "/" + name;
}

bool CMidiPlayer::OpenPath() {
  // Recording kNoDevice keeps the later calls from sending commands to an alias that was never
  // opened.
  if (Service().NumDevices() == 0) {
    m_nOpenError = kNoDevice;
    return false;
  }
  m_nOpenError = Send("open " + m_strPath + " type sequencer alias MIDI_PLAYER ");
  return m_nOpenError == 0;
}

bool CMidiPlayer::Open(int32_t string_id) {
  if (string_id == 0) return false;
  m_nStringId = string_id;
  BuildPath(std::string(m_strings(static_cast<uint32_t>(string_id))));
  return OpenPath();
}

bool CMidiPlayer::OpenFile(const std::string& name) {
  BuildPath(name);
  return OpenPath();
}

std::string CMidiPlayer::StatusMode() {
  std::string mode;
  // A failed query gives an empty mode, which GetStatus reports as 4.
  if (Send("status MIDI_PLAYER mode", &mode) != 0) return {};
  return mode;
}

bool CMidiPlayer::Play() {
  if (m_nOpenError != 0) return false;
  return Send("play MIDI_PLAYER") == 0;
}

bool CMidiPlayer::PlayResource(int32_t string_id) {
  if (string_id == 0) return false;
  m_nStringId = string_id;
  return PlayFile(std::string(m_strings(static_cast<uint32_t>(string_id))));
}

bool CMidiPlayer::PlayFile(const std::string& name) {
  BuildPath(name);
  // What is open now is stopped and closed first; with nothing open there
  // is nothing to ask.
  if (m_nOpenError == 0) {
    const std::string mode = StatusMode();
    if (mode == "playing" || mode == "paused") Send("stop MIDI_PLAYER");
    Send("close MIDI_PLAYER");
    m_nOpenError = kNotOpened;
  }
  if (!OpenPath()) return false;
  return Send("play MIDI_PLAYER") == 0;
}

bool CMidiPlayer::Stop() {
  if (m_nOpenError != 0) return false;
  return Send("stop MIDI_PLAYER") == 0;
}

bool CMidiPlayer::Pause() {
  if (m_nOpenError != 0) return false;
  return Send("pause MIDI_PLAYER") == 0;
}

bool CMidiPlayer::Resume() {
  if (m_nOpenError != 0) return false;
  return Send("resume MIDI_PLAYER") == 0;
}

void CMidiPlayer::SetVolume(int32_t v) {
  if (m_nOpenError != 0) return;
  // Above 40 or below 0 the value would spill into the other channel's word.
  const uint32_t level = static_cast<uint32_t>(std::clamp(v, 0, 40)) * 0xFFFFu / 40u;
  // The same level goes into both halves: v = 20 gives 20 * 65535 / 40 = 32767, so the word is
  // 0x7FFF7FFF.
  const uint32_t word = level | (level << 16);
  const uint32_t devices = Service().NumDevices();
  for (uint32_t i = 0; i < devices; ++i) Service().SetDeviceVolume(i, word);
}

int32_t CMidiPlayer::GetVolume() {
  if (m_nOpenError != 0) return 0;
  uint32_t word = 0;
  const uint32_t devices = Service().NumDevices();
  for (uint32_t i = 0; i < devices; ++i) Service().GetDeviceVolume(i, word);
  // Adding the halves averages the channels, hence 20 and not 40: two full halves give 131070 * 20
  // / 65535 = 40. With no devices the word stays 0.
  return static_cast<int32_t>(((word & 0xFFFFu) + (word >> 16)) * 20u / 65535u);
}

int32_t CMidiPlayer::GetStatus() {
  if (m_nOpenError != 0) return 0;
  const std::string mode = StatusMode();
  if (mode == "playing") return 1;
  if (mode == "paused") return 2;
  if (mode == "stopped") return 3;
  return 4;
}
