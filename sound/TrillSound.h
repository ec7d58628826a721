// Sound slots: a fixed number of slots, each holding a static sound (filled
// once from a WAV image: the stone click) or a stream (refilled from a WAV
// file while it plays: the music), played through our mixer. A periodic
// timer on its own thread services the slots while a stream or an
// automatically released slot exists: it refills the streams and releases
// the slots that have finished, posting (message, slot, 0) to the slot's
// window for each.
//
// The named mutex "MutexToProtectSound" keeps the timer apart from the GUI
// thread: the service routine and StopForRelease wait up to 250 ms for it
// (a tick that cannot get it is skipped); the GUI thread's other slot
// operations take it too, so the timer never services a slot while it is
// being changed. The timer thread is never waited for under the mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device.h"
#include "platform/core/named_mutex.h"
#include "platform/core/periodic_timer.h"
#include "sound/WaveFile.h"

// A periodic call back: {callback, user value, period, resolution, id}.
class CMMTimer {
 public:
  using Callback = void (*)(uintptr_t user);
  CMMTimer(Callback callback, uintptr_t user, uint32_t period_ms, uint32_t resolution_ms)
      : m_callback(callback), m_user(user), m_nPeriod(period_ms), m_nResolution(resolution_ms) {}
  bool Start();
  // Ends the calls; from another thread it waits for the timer's thread.
  void Stop();
  // Ends the calls without waiting (the call back itself may ask this).
  void RequestStop() { m_timer.RequestStop(); }
  uint32_t Id() const { return m_nId; }
  bool Running() const { return m_timer.Running(); }

 private:
  Callback m_callback;
  uintptr_t m_user;
  uint32_t m_nPeriod;
  // Kept as asked for; our periodic timer has one resolution.
  [[maybe_unused]] uint32_t m_nResolution;
  uint32_t m_nId = 0;
  platform::PeriodicTimer m_timer;
};

class CSoundBuffer {
 public:
  CSoundBuffer() = default;
  virtual ~CSoundBuffer();
  CSoundBuffer(const CSoundBuffer&) = delete;
  CSoundBuffer& operator=(const CSoundBuffer&) = delete;

  // A static buffer holding the whole sound.
  bool LoadFromFile(platform::audio::Mixer& mixer, const std::string& file);
  bool LoadFromResource(platform::audio::Mixer& mixer, int32_t id, WaveResourceTable module);
  // A streaming buffer of three seconds (no more than the data), filled
  // from the start of the data.
  bool OpenStream(platform::audio::Mixer& mixer, const std::string& file);

  bool Play(bool looping);
  bool Stop();
  bool Replay() { return Play(m_bLooping); }
  // Once more from the first sample, also when it is still sounding: a
  // buffer played while it plays only goes on.
  bool PlayFromStart();
  // A looping buffer fades out first (40 steps of -250, 1 ms apart); one
  // that does not loop is rewound. Marks the buffer ended.
  bool StopWithFade();
  bool SetVolume(int32_t v);
  bool GetVolume(int32_t& v);
  bool SetPan(int32_t v);
  bool GetPan(int32_t& v);
  bool Release();
  bool IsLoaded() const { return m_bLoaded; }
  bool IsPlaying() const;
  bool IsStreamEnded() const { return m_bEnded; }
  // Sets the wanted volume again and, while playing, refills the stream
  // from the write position up to the play cursor.
  bool ServiceStream();
  const char* GetErrorText() const { return m_pszError; }
  const std::string& FileName() const { return m_strFileName; }
  // The mixer's buffer (tests look at it).
  platform::audio::Buffer* DeviceBuffer() { return m_pBuffer.get(); }

 private:
  bool CreateStatic(platform::audio::Mixer& mixer, CWaveFile& wave);
  bool FillStatic(CWaveFile& wave);
  bool RefillStatic();
  bool RestoreIfLost();
  bool FillStream(bool first);
  bool Fail(const char* text) {
    m_pszError = text;
    return false;
  }

  const char* m_pszError = "";
  std::string m_strFileName;  // static sound from a file; empty for a resource
  int32_t m_nResourceId = 0;
  WaveResourceTable m_resources;
  std::unique_ptr<platform::audio::Buffer> m_pBuffer;
  bool m_bLoaded = false;
  std::unique_ptr<CWaveFile> m_pStreamFile;
  uint32_t m_nWritePos = 0;
  uint32_t m_nBufferSize = 0;
  uint32_t m_nDataSize = 0;
  uint32_t m_nBytesRead = 0;
  uint8_t m_nSilence = 0;
  uint32_t m_nSilenceWritten = 0;
  bool m_bFirstFill = true;
  int32_t m_nWantedVolume = 0;
  bool m_bEnded = false;
  bool m_bLooping = false;
};

class CTrillSound {
 public:
  CTrillSound();
  virtual ~CTrillSound();
  CTrillSound(const CTrillSound&) = delete;
  CTrillSound& operator=(const CTrillSound&) = delete;

  // A slot's notice message until one is given (the first private
  // window message).
  static constexpr uint32_t kDefaultMessage = 0x400;
  static constexpr size_t kMaxPath = 260;  // names of 259 characters at most
  static constexpr uint32_t kServicePeriodMs = 200, kServiceResolutionMs = 10;
  static constexpr auto kMutexWait = std::chrono::milliseconds(250);

  bool Init(void* window, int32_t max_sounds);
  int32_t LoadSound(const std::string& file);
  int32_t LoadSoundResource(int32_t id);
  bool Play(int32_t slot, bool looping);
  bool Stop(int32_t slot);
  bool Replay(int32_t slot);
  // A static sound once from its start, cutting short what still sounds.
  bool PlayFromStart(int32_t slot);
  int32_t StreamWave(const std::string& file, void* window, uint32_t message);
  bool StopForRelease(int32_t slot);
  bool SetVolume(int32_t slot, int32_t value, int32_t low = -10000, int32_t high = 0);
  int32_t GetVolume(int32_t slot, int32_t low = -10000, int32_t high = 0);
  bool SetPan(int32_t slot, int32_t value, int32_t low = -10000, int32_t high = 10000);
  int32_t GetPan(int32_t slot, int32_t low = -10000, int32_t high = 10000);
  int32_t PlayOnce(const std::string& file);
  int32_t PlayOnceResource(int32_t id);
  bool ReleaseSlot(int32_t slot);
  bool IsSlotInUse(int32_t slot) const;
  const char* GetErrorText() const { return m_pszError; }
  // Run by the timer; also by StopForRelease.
  void ServiceSounds();

  // The "WAVE" resources LoadSoundResource finds (the program has none).
  void SetResourceTable(WaveResourceTable table) { m_resources = table; }
  bool IsInitialised() const { return m_bInitialised; }
  bool IsTimerRunning();
  platform::audio::Device* GetDevice() { return m_pDevice.get(); }
  CSoundBuffer* Slot(int32_t slot) { return ValidSlot(slot) ? &m_slots[slot] : nullptr; }

 private:
  struct Lock;
  bool Fail(const char* text) {
    m_pszError = text;
    return false;
  }
  bool ValidSlot(int32_t slot) const {
    return m_bInitialised && slot >= 0 && slot < m_nMaxSounds && m_inUse[slot];
  }
  // The check every slot operation starts with.
  bool CheckSlot(int32_t slot);
  // Volume and pan: the buffer's own range and its setter and getter.
  struct Level {
    int32_t native_high;  // the top of the buffer's range (its bottom is -10000)
    int64_t span;         // the width of the buffer's range
    bool (CSoundBuffer::*set)(int32_t);
    bool (CSoundBuffer::*get)(int32_t&);
  };
  static const Level kVolume, kPan;
  int32_t PlayLoadedOnce(int32_t slot);
  bool SetLevel(int32_t slot, int32_t value, int32_t low, int32_t high, const Level& level);
  int32_t GetLevel(int32_t slot, int32_t low, int32_t high, const Level& level);
  int32_t FreeSlot();
  void ClearSlot(int32_t slot);
  // Under the mutex.
  bool StartTimer();
  // Joins timers that stopped themselves; never under the mutex.
  void ReapTimers();
  static void TimerProc(uintptr_t self);

  int32_t m_nMaxSounds = 0;
  const char* m_pszError = "";
  bool m_bInitialised = false;
  std::unique_ptr<platform::audio::Device> m_pDevice;
  std::unique_ptr<CSoundBuffer[]> m_slots;
  std::vector<uint8_t> m_inUse, m_autoRelease, m_streaming;
  std::vector<void*> m_notifyWindow;
  std::vector<uint32_t> m_notifyMessage;
  std::unique_ptr<CMMTimer> m_pTimer;
  std::vector<std::unique_ptr<CMMTimer>> m_retiredTimers;
  platform::NamedMutex m_mutex;
  WaveResourceTable m_resources;
};
