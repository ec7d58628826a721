/*
 * Turns command strings into calls on one sequencer and holds the process-wide choice of the
 * service that answers them. SendString matches whole commands exactly and uses open_ to remember
 * whether the alias holds a loaded file, without which the playback commands are refused. The
 * default service is built on first use together with its audio device; an installed service takes
 * precedence over it but does not destroy it.
 */
#include "platform/audio/midi_service.h"

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/audio/device.h"

namespace platform::audio {
namespace {

constexpr std::string_view kOpen = "open ";
constexpr std::string_view kOpenTail = " type sequencer alias MIDI_PLAYER";

std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool HasControlCharacters(std::string_view s) {
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 paths, do not turn negative and pass for
  // control characters.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

SequencerService::SequencerService(std::unique_ptr<Sequencer> sequencer) : sequencer_(std::move(sequencer)) {}

uint32_t SequencerService::SendString(const std::string& command, std::string& answer) {
  answer.clear();
  const std::string_view cmd = TrimTrailingBlanks(command);
  // The length test is needed because head and tail can share a blank: "open type sequencer alias
  // MIDI_PLAYER" has 37 characters and matches both, though they need 5 + 33 = 38. The path length
  // below would then wrap around.
  if (cmd.starts_with(kOpen) && cmd.ends_with(kOpenTail) && cmd.size() >= kOpen.size() + kOpenTail.size()) {
    const std::string_view path = cmd.substr(kOpen.size(), cmd.size() - kOpen.size() - kOpenTail.size());
    if (path.empty() || HasControlCharacters(path)) return kMidiErrBadPath;
    if (open_) return kMidiErrAliasInUse;
    if (!sequencer_->Ready()) return kMidiErrNoDevice;
    const uint32_t result = sequencer_->Load(std::string(path));
    // A failed load leaves the alias closed, so the caller can try another path without a close.
    open_ = result == kMidiOk;
    return result;
  }
  const std::string alias = kMidiAlias;
  enum class Op { kPlay, kStop, kPause, kResume, kClose, kStatus, kNone } op = Op::kNone;
  if (cmd == "play " + alias) op = Op::kPlay;
  else if (cmd == "stop " + alias) op = Op::kStop;
  else if (cmd == "pause " + alias) op = Op::kPause;
  else if (cmd == "resume " + alias) op = Op::kResume;
  else if (cmd == "close " + alias) op = Op::kClose;
  else if (cmd == "status " + alias + " mode") op = Op::kStatus;
  if (op == Op::kNone) return kMidiErrUnknownCommand;
  // Tested after the command itself: a misspelled command is unknown even while nothing is open.
  if (!open_) return kMidiErrUnknownDevice;
  switch (op) {
    case Op::kPlay: sequencer_->Play(); break;
    case Op::kStop: sequencer_->Stop(); break;
    case Op::kPause: sequencer_->Pause(); break;
    case Op::kResume:
      // Resuming a stopped or playing song does nothing and still succeeds.
      if (sequencer_->GetMode() == Sequencer::Mode::kPaused) sequencer_->Play();
      break;
    case Op::kClose:
      sequencer_->Unload();
      open_ = false;
      break;
    case Op::kStatus:
      switch (sequencer_->GetMode()) {
        case Sequencer::Mode::kPlaying: answer = "playing"; break;
        case Sequencer::Mode::kPaused: answer = "paused"; break;
        case Sequencer::Mode::kStopped: answer = "stopped"; break;
      }
      break;
    case Op::kNone: break;
  }
  if (answer.size() > kMidiAnswerChars) answer.resize(kMidiAnswerChars);
  return kMidiOk;
}

uint32_t SequencerService::NumDevices() { return sequencer_->Ready() ? 1 : 0; }

bool SequencerService::GetDeviceVolume(uint32_t device, uint32_t& volume) {
  if (device >= NumDevices()) return false;
  volume = sequencer_->Volume();
  return true;
}

bool SequencerService::SetDeviceVolume(uint32_t device, uint32_t volume) {
  if (device >= NumDevices()) return false;
  sequencer_->SetVolume(volume);
  return true;
}

std::vector<std::string> DefaultSoundfonts() {
  return {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"};
}

namespace {

// The default service with the audio device it renders into.
struct DefaultService {
  // Declared before the service so that it is destroyed after it, since the sequencer renders into
  // this device's mixer.
  std::unique_ptr<Device> device;
  std::unique_ptr<SequencerService> service;
};

std::mutex g_mutex;
// Not owned: whoever installs a service keeps it alive while callers may still use the reference
// they were given.
MidiService* g_installed = nullptr;

// A sequencer with nothing to play into: never Ready.
class NoSequencer : public Sequencer {
 public:
  bool Ready() const override { return false; }
  uint32_t Load(const std::string&) override { return kMidiErrNoDevice; }
  void Unload() override {}
  void Play() override {}
  void Stop() override {}
  void Pause() override {}
  Mode GetMode() override { return Mode::kStopped; }
  void SetVolume(uint32_t) override {}
  uint32_t Volume() const override { return 0; }
};

DefaultService& Default() {
  // Initialised once, even when several threads make the first call together.
  static DefaultService d = [] {
    DefaultService made;
    std::string why;
    made.device = CreateDevice(&why);
    made.service = std::make_unique<SequencerService>(made.device ? MakeFluidSequencer(*made.device, DefaultSoundfonts())
                                                                  : std::make_unique<NoSequencer>());
    return made;
  }();
  return d;
}

}  // namespace

MidiService& CurrentMidiService() {
  {
    std::lock_guard<std::mutex> hold(g_mutex);
    if (g_installed) return *g_installed;
  }
  // Reached with g_mutex released, so opening the audio device does not block SetMidiService.
  return *Default().service;
}

MidiService* SetMidiService(MidiService* service) {
  std::lock_guard<std::mutex> hold(g_mutex);
  MidiService* old = g_installed;
  g_installed = service;
  return old;
}

}  // namespace platform::audio
