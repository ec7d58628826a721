// A small command-string service for MIDI playback, in place of the
// desktop's media control interface. It understands these commands for one
// sequencer device under the alias MIDI_PLAYER, and nothing else:
//   "open <path> type sequencer alias MIDI_PLAYER"   (trailing blanks ignored)
//   "play MIDI_PLAYER", "stop MIDI_PLAYER", "pause MIDI_PLAYER",
//   "resume MIDI_PLAYER", "close MIDI_PLAYER",
//   "status MIDI_PLAYER mode"  -> "playing", "paused" or "stopped"
// Everything between "open " and " type sequencer alias MIDI_PLAYER" is
// one path, blanks and keywords included; a path with control characters
// is refused. The answer of a command is at most 255 characters.
//
// Behind it is a Sequencer: FluidSynth with a General MIDI soundfont,
// rendering into the mixer as one streaming buffer. The device count is 1
// when the synth and a soundfont loaded, else 0. Each device has a volume
// word: left in the low 16 bits, right in the high 16 bits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

class Device;

// Results of SendString (0 is success).
enum : uint32_t {
  kMidiOk = 0,
  kMidiErrUnknownCommand = 261,
  kMidiErrUnknownDevice = 263,  // the alias is not open
  kMidiErrBadPath = 264,        // empty, or holds control characters
  kMidiErrFileNotFound = 275,
  kMidiErrBadFile = 276,        // not a well-formed MIDI file
  kMidiErrNoDevice = 277,       // no synth or soundfont
  kMidiErrAliasInUse = 289,
};
inline constexpr size_t kMidiAnswerChars = 255;
inline constexpr const char* kMidiAlias = "MIDI_PLAYER";

class MidiService {
 public:
  virtual ~MidiService() = default;
  virtual uint32_t SendString(const std::string& command, std::string& answer) = 0;
  virtual uint32_t NumDevices() = 0;
  virtual bool GetDeviceVolume(uint32_t device, uint32_t& volume) = 0;
  virtual bool SetDeviceVolume(uint32_t device, uint32_t volume) = 0;
};

// What the commands drive.
class Sequencer {
 public:
  enum class Mode { kStopped, kPlaying, kPaused };
  virtual ~Sequencer() = default;
  // The synth and a soundfont are loaded.
  virtual bool Ready() const = 0;
  // Reads and checks the file; a kMidi* result.
  virtual uint32_t Load(const std::string& path) = 0;
  virtual void Unload() = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual Mode GetMode() = 0;
  virtual void SetVolume(uint32_t word) = 0;
  virtual uint32_t Volume() const = 0;
};

// The command parser over a sequencer.
class SequencerService : public MidiService {
 public:
  explicit SequencerService(std::unique_ptr<Sequencer> sequencer);
  uint32_t SendString(const std::string& command, std::string& answer) override;
  uint32_t NumDevices() override;
  bool GetDeviceVolume(uint32_t device, uint32_t& volume) override;
  bool SetDeviceVolume(uint32_t device, uint32_t volume) override;
  Sequencer& GetSequencer() { return *sequencer_; }

 private:
  std::unique_ptr<Sequencer> sequencer_;
  bool open_ = false;
};

// The soundfonts of Debian's General MIDI packages, in the order tried.
std::vector<std::string> DefaultSoundfonts();
// FluidSynth with the first soundfont of the list that loads, rendering
// into device's mixer (the device must outlive it). Not Ready() when the
// synth or every soundfont fails.
std::unique_ptr<Sequencer> MakeFluidSequencer(Device& device, const std::vector<std::string>& soundfonts);

// The service the MIDI player uses: the one installed, else (made at the
// first call) FluidSynth on its own audio device with the default
// soundfonts. SetMidiService installs one (tests; null goes back to the
// default) and returns the one replaced.
MidiService& CurrentMidiService();
MidiService* SetMidiService(MidiService* service);

}  // namespace platform::audio
