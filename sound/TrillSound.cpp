/*
 * Plays sounds from a fixed set of slots, each backed by a mixer buffer that is filled once or,
 * for a stream, refilled in a ring while it plays. Loading picks a free slot under a named mutex,
 * and its index is then the caller's handle. One timer thread runs ServiceSounds, which refills
 * streams, releases finished self-releasing slots, posts their notices and retires the timer when
 * nothing needs it. The slot arrays, the timer pointer and the retired list are shared with that
 * thread, so they change under the mutex, while timers are joined outside it. Init must succeed
 * before the slot operations work.
 */
#include "sound/TrillSound.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/window_message.h"

namespace audio = platform::audio;

namespace {

// Starts at 1 because an m_nId of 0 means that the timer was not started.
std::atomic<uint32_t> g_next_timer_id{1};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Buffer sizes and volumes: the stream buffer holds three seconds.
constexpr uint32_t kStreamSeconds = 3;
// 40 steps of -250 make -10000, the whole volume range: a sound at 0 reaches the bottom on the
// last step, one at -5000 after 20 steps, and the clamp in StopWithFade holds it there.
constexpr int kFadeSteps = 40, kFadeStep = -250;

}  // namespace

// ---------------------------------------------------------------------------
// CMMTimer
// ---------------------------------------------------------------------------
bool CMMTimer::Start() {
  // On failure m_nId stays 0, so a later Stop does nothing.
  if (!m_timer.Start(m_nPeriod, [this] { m_callback(m_user); })) return false;
  m_nId = g_next_timer_id.fetch_add(1);
  return true;
}

void CMMTimer::Stop() {
  // RequestStop leaves m_nId alone, so a timer that was only asked to stop still gets past this
  // test and is joined. A second Stop returns here.
  if (m_nId == 0) return;
  m_timer.Stop();
  m_nId = 0;
}

// ---------------------------------------------------------------------------
// CSoundBuffer
// ---------------------------------------------------------------------------
CSoundBuffer::~CSoundBuffer() {
  if (m_bLoaded) Release();
}

bool CSoundBuffer::LoadFromFile(audio::Mixer& mixer, const std::string& file) {
  if (file.size() >= CTrillSound::kMaxPath) return Fail("Could not open file");
  CWaveFile wave;
  if (!wave.ReadFile(file)) return Fail("Could not open file");
  // Kept as the source for RefillStatic, which reads the sound again after the buffer was lost. An
  // empty name sends it to the resource instead, which is why LoadFromResource clears it.
  m_strFileName = file;
  m_nResourceId = 0;
  return CreateStatic(mixer, wave);
}

bool CSoundBuffer::LoadFromResource(audio::Mixer& mixer, int32_t id, WaveResourceTable module) {
  CWaveFile wave;
  if (!wave.LoadResource(id, module)) return Fail("CreateSoundBuffer FAILED");
  m_strFileName.clear();
  m_nResourceId = id;
  m_resources = module;
  return CreateStatic(mixer, wave);
}

bool CSoundBuffer::CreateStatic(audio::Mixer& mixer, CWaveFile& wave) {
  WAVEFORMATEX format;
  if (!wave.GetFormat(format)) return Fail("CreateSoundBuffer FAILED");
  // The size of the samples present, never what the header claims.
  auto buffer = mixer.CreateBuffer(format, wave.GetDataSize());
  if (!buffer) return Fail("CreateSoundBuffer FAILED");
  // FillStatic works on m_pBuffer, so the buffer is put in place first and taken out again if
  // filling fails. m_bLoaded is set only after that, as the other methods use m_pBuffer on its
  // word.
  m_pBuffer = std::move(buffer);
  if (!FillStatic(wave)) {
    m_pBuffer.reset();
    return false;
  }
  m_bLoaded = true;
  m_bEnded = false;
  return true;
}

bool CSoundBuffer::FillStatic(CWaveFile& wave) {
  audio::LockedRegions r;
  if (!m_pBuffer->Lock(0, 0, r, true)) return Fail("Unable to lock sound buffer");
  // A lock that starts at offset 0 does not wrap round the end, so the second region is not
  // needed.
  wave.ReadData(r.first, r.first_bytes);
  if (!m_pBuffer->Unlock()) return Fail("Unable to unlock sound buffer");
  return true;
}

// A restored static buffer is filled again from where it came from.
bool CSoundBuffer::RefillStatic() {
  CWaveFile wave;
  const bool read = m_strFileName.empty() ? wave.LoadResource(m_nResourceId, m_resources) : wave.ReadFile(m_strFileName);
  if (!read) return Fail("Could not open file");
  return FillStatic(wave);
}

bool CSoundBuffer::OpenStream(audio::Mixer& mixer, const std::string& file) {
  auto wave = std::make_unique<CWaveFile>();
  if (file.size() >= CTrillSound::kMaxPath || !wave->OpenForStreaming(file)) return Fail("Could not open file");
  WAVEFORMATEX format;
  wave->GetFormat(format);
  const uint32_t data = wave->GetDataSize();
  // Three seconds of 44100 Hz 16-bit stereo at 176400 bytes a second give 529200 bytes. A shorter
  // sound takes only its own size, and the mixer's limits have the last word. The 64-bit product
  // cannot overflow, whatever rate the header gives.
  uint64_t size = uint64_t{format.avg_bytes_per_sec} * kStreamSeconds;
  size = std::min<uint64_t>(size, data);
  size = std::clamp<uint64_t>(size, audio::kMinBufferBytes, audio::kMaxBufferBytes);
  auto buffer = mixer.CreateBuffer(format, static_cast<uint32_t>(size));
  if (!buffer) return Fail("CreateSoundBuffer FAILED");
  m_pBuffer = std::move(buffer);
  m_pStreamFile = std::move(wave);
  m_strFileName = file;
  m_nBufferSize = static_cast<uint32_t>(size);
  m_nDataSize = data;
  // 8-bit WAV samples are unsigned with their middle at 128; 16-bit samples are signed, so their
  // silence is 0.
  m_nSilence = format.bits_per_sample == 8 ? 128 : 0;
  m_nWritePos = m_nBytesRead = m_nSilenceWritten = 0;
  m_pBuffer->SetPlayCursor(0);
  m_bFirstFill = true;
  // FillStream uses the buffer, the file, the sizes, the silence byte and the counters, so all of
  // them are set before this call. Playback does not start here; that takes a separate Play.
  if (!FillStream(true)) {
    m_pBuffer.reset();
    m_pStreamFile.reset();
    return false;
  }
  m_bLoaded = true;
  m_bEnded = false;
  return true;
}

bool CSoundBuffer::Play(bool looping) {
  m_bEnded = false;
  // Remembered for Replay, even when this call goes on to fail.
  m_bLooping = looping;
  if (!m_bLoaded) return Fail("No sound loaded");
  // A lost static buffer gets its samples back here, before it is started.
  if (!RestoreIfLost()) return false;
  if (!m_pBuffer->Play(looping)) return Fail("Play of sound buffer FAILED");
  return true;
}

bool CSoundBuffer::PlayFromStart() {
  if (!m_bLoaded) return Fail("No sound loaded");
  if (!m_pBuffer->Stop()) return Fail("Stop of sound buffer FAILED");
  if (!m_pBuffer->SetPlayCursor(0)) return Fail("Could not reset current position");
  // This also leaves m_bLooping false, so a later Replay plays the sound once.
  return Play(false);
}

// Neither rewinds nor sets m_bEnded, so a stopped stream is not taken for a finished one and can
// be played on.
bool CSoundBuffer::Stop() {
  if (!m_bLoaded) return Fail("No sound loaded");
  if (!m_pBuffer->Stop()) return Fail("Stop of sound buffer FAILED");
  return true;
}

bool CSoundBuffer::StopWithFade() {
  if (!m_bLoaded) return Fail("No sound loaded");
  bool ok = true;
  // The fade writes to the mixer's buffer directly, so m_nWantedVolume keeps the level last asked
  // for. It sleeps at least 40 ms in all, which StopForRelease spends holding the mutex.
  if (m_pBuffer->Status() & audio::kStatusLooping) {
    int32_t v = m_pBuffer->Volume();
    for (int i = 0; i < kFadeSteps; ++i) {
      v = std::max(v + kFadeStep, audio::kVolumeSilent);
      m_pBuffer->SetVolume(v);
      Sleep(1);
    }
    ok = m_pBuffer->Stop() || Fail("Stop of sound buffer FAILED");
    m_pBuffer->SetVolume(v);
  } else {
    ok = m_pBuffer->Stop() || Fail("Stop of sound buffer FAILED");
    if (ok && !m_pBuffer->SetPlayCursor(0)) ok = Fail("Could not reset current position");
  }
  // Set even when stopping failed: this flag is what makes ServiceSounds release a stream.
  m_bEnded = true;
  return ok;
}

bool CSoundBuffer::SetVolume(int32_t v) {
  // Stored before the checks and before clamping, because ServiceStream applies it again at each
  // tick.
  m_nWantedVolume = v;
  if (!m_bLoaded) return Fail("No sound loaded");
  if (!RestoreIfLost()) return false;
  // Straight to the new volume: a step through silence on the way could
  // fall between two mixes and be heard as a gap at every service tick.
  v = std::clamp(v, audio::kVolumeSilent, audio::kVolumeFull);
  if (!m_pBuffer->SetVolume(v)) return Fail("Error setting volume");
  return true;
}

bool CSoundBuffer::GetVolume(int32_t& v) {
  if (!m_bLoaded) return Fail("Error getting volume");
  // This is the buffer's present level after clamping, which during a fade differs from the wanted
  // volume.
  v = m_pBuffer->Volume();
  return true;
}

bool CSoundBuffer::SetPan(int32_t v) {
  if (!m_bLoaded) return Fail("Error setting pan");
  if (!m_pBuffer->SetPan(std::clamp(v, audio::kPanLeft, audio::kPanRight))) return Fail("Error setting pan");
  return true;
}

bool CSoundBuffer::GetPan(int32_t& v) {
  if (!m_bLoaded) return Fail("Error getting pan");
  v = m_pBuffer->Pan();
  return true;
}

// Frees the file and the buffer without a fade. A second call finds m_bLoaded false and fails
// without touching anything.
bool CSoundBuffer::Release() {
  if (!m_bLoaded) return Fail("No sound loaded");
  if (m_pStreamFile) m_pStreamFile->Close();
  m_pStreamFile.reset();
  m_pBuffer.reset();
  m_bLoaded = false;
  return true;
}

// m_bLoaded is tested first because m_pBuffer is null after Release.
bool CSoundBuffer::IsPlaying() const { return m_bLoaded && (m_pBuffer->Status() & audio::kStatusPlaying); }

bool CSoundBuffer::RestoreIfLost() {
  if (!(m_pBuffer->Status() & audio::kStatusLost)) return true;
  // One more try follows after 50 ms. If that fails too, the call still goes on when the buffer no
  // longer reports itself lost.
  if (!m_pBuffer->Restore()) {
    Sleep(50);
    if (!m_pBuffer->Restore() && (m_pBuffer->Status() & audio::kStatusLost))
      return Fail("Buffer was lost and the restore FAILED");
  }
  // A stream is refilled by its service; a static sound from its source.
  return m_pStreamFile ? true : RefillStatic();
}

bool CSoundBuffer::ServiceStream() {
  if (!m_bLoaded || !m_pStreamFile) return false;
  // Besides the volume, this restores a lost buffer, since SetVolume calls RestoreIfLost.
  SetVolume(m_nWantedVolume);
  // A paused stream is left alone: its play cursor frees no room, and it goes on later from the
  // same write position.
  if (!IsPlaying()) return true;
  return FillStream(false);
}

// Fills from the write position up to the play cursor (the whole buffer
// the first time): sample data while there is any, then silence.
bool CSoundBuffer::FillStream(bool first) {
  uint32_t start = 0, bytes = m_nBufferSize;
  if (!first) {
    const uint32_t play = m_pBuffer->PlayCursor();
    start = m_nWritePos;
    // The distance from the write position forward to the play cursor, round the ring. With a
    // buffer of 1000, writing at 800 and playing at 300, it is (300 + 1000 - 800) % 1000 = 500:
    // bytes 800 to 999, then 0 to 299. Equal positions give 0, meaning that there is nothing to
    // refill.
    bytes = (play + m_nBufferSize - m_nWritePos) % m_nBufferSize;
    if (bytes == 0) return true;
  }
  audio::LockedRegions r;
  if (!m_pBuffer->Lock(start, bytes, r)) return Fail("Unable to lock sound buffer");
  for (auto [p, n] : {std::pair{r.first, r.first_bytes}, std::pair{r.second, r.second_bytes}}) {
    // The second region is empty unless the locked stretch wraps round the end of the buffer.
    if (p == nullptr || n == 0) continue;
    uint32_t filled = 0;
    if (m_nBytesRead < m_nDataSize) {
      // Never reads past the data chunk. With 300 bytes left and a region of 500, 300 are read and
      // the other 200 become silence.
      const uint32_t want = std::min(n, m_nDataSize - m_nBytesRead);
      const uint32_t got = m_pStreamFile->ReadData(p, want);
      m_nBytesRead += got;
      // A file that ends before its data chunk: the rest is silence.
      if (got < want) m_nBytesRead = m_nDataSize;
      filled = got;
    }
    if (filled < n) {
      std::fill(p + filled, p + n, m_nSilence);
      m_nSilenceWritten += n - filled;
    }
  }
  if (!m_pBuffer->Unlock()) return Fail("Unable to unlock sound buffer");
  // In the example above (800 + 500) % 1000 = 300, the play cursor just read. After the first fill
  // it is 0 again.
  m_nWritePos = (start + bytes) % m_nBufferSize;
  m_bFirstFill = false;
  // Data is overwritten only once it has been played, so more than a full buffer of silence means
  // that the cursor has passed the last sample. With a buffer of 1000, a total of 1000 is not yet
  // enough and 1001 is.
  if (m_nSilenceWritten > m_nBufferSize) m_bEnded = true;
  return true;
}

// ---------------------------------------------------------------------------
// CTrillSound
// ---------------------------------------------------------------------------

// The GUI thread's hold on the mutex for one slot operation.
struct CTrillSound::Lock {
  explicit Lock(CTrillSound& s) : m(s.m_mutex) {
    // Retries for as long as it takes, so a slot operation is never skipped, unlike a timer tick.
    // StreamWave calls ServiceSounds while holding this, which relies on the mutex letting its
    // owner take it again.
    while (!m.Wait(std::chrono::milliseconds(1000))) {
    }
  }
  ~Lock() { m.Release(); }
  platform::NamedMutex& m;
};

CTrillSound::CTrillSound() : m_mutex("MutexToProtectSound") {}

CTrillSound::~CTrillSound() {
  if (m_bInitialised) {
    for (int32_t i = 0; i < m_nMaxSounds; ++i) {
      if (m_inUse[i]) StopForRelease(i);
    }
  }
  std::unique_ptr<CMMTimer> timer;
  {
    Lock hold(*this);
    // Taken out under the mutex but stopped after it is let go, since a tick in progress may be
    // waiting for the mutex and Stop waits for that tick's thread.
    timer = std::move(m_pTimer);
  }
  if (timer) timer->Stop();
  timer.reset();
  ReapTimers();
  // With the thread gone, a last pass releases slots that have ended and posts their notices.
  if (m_bInitialised) ServiceSounds();
  // Whatever was not released goes with its slot.
  m_slots.reset();
  // The device goes after the slots, because their buffers were made by its mixer.
  m_pDevice.reset();
}

bool CTrillSound::Init(void* window, int32_t max_sounds) {
  if (window == nullptr) return Fail("CTrillSound::Init() Can not accept NULL HWND");
  if (m_bInitialised) return Fail("CTrillSound::Init() has already been calles and it was sucessful!");
  std::string why;
  auto device = audio::CreateDevice(&why);
  if (!device) return Fail("DirectSoundCreate FAILED");
  if (!device->SetCooperativeLevel(window)) return Fail("DirectSoundSetCoop FAILED");
  // Trouble with the primary buffer only leaves an error text; Init goes on and can still return
  // true.
  if (!device->CreatePrimary()) {
    Fail("Failed to create primary buffer");
  } else if (!device->SetPrimaryFormat(audio::PcmFormat(2, 44100, 16))) {
    Fail("Failed to set primary format");
  }
  // With no slots Init succeeds, but each load then reports that the maximum is reached.
  if (max_sounds < 0) max_sounds = 0;
  Lock hold(*this);
  m_pDevice = std::move(device);
  m_nMaxSounds = max_sounds;
  m_slots = std::make_unique<CSoundBuffer[]>(static_cast<size_t>(max_sounds));
  m_inUse.assign(max_sounds, 0);
  m_autoRelease.assign(max_sounds, 0);
  m_streaming.assign(max_sounds, 0);
  m_notifyWindow.assign(max_sounds, nullptr);
  m_notifyMessage.assign(max_sounds, kDefaultMessage);
  // Set last, once the arrays have their size, because ServiceSounds and the slot checks index
  // them on the strength of this flag.
  m_bInitialised = true;
  return true;
}

bool CTrillSound::CheckSlot(int32_t slot) {
  if (!m_bInitialised) return Fail("Need a successful Init()");
  // ValidSlot also wants the slot in use, so the number of a released slot is refused until a new
  // sound takes that slot; from then on it names the new sound.
  if (!ValidSlot(slot)) return Fail("Invalid Sound ID");
  return true;
}

// Gives the lowest free index: with 0 and 2 in use it is 1. Nothing is reserved, so the caller
// must hold the mutex from here until it sets m_inUse.
int32_t CTrillSound::FreeSlot() {
  for (int32_t i = 0; i < m_nMaxSounds; ++i) {
    if (!m_inUse[i]) return i;
  }
  return -1;
}

// Resets only the bookkeeping; the buffer has to be released separately, before this.
void CTrillSound::ClearSlot(int32_t slot) {
  m_inUse[slot] = m_autoRelease[slot] = m_streaming[slot] = 0;
  m_notifyWindow[slot] = nullptr;
  m_notifyMessage[slot] = kDefaultMessage;
}

int32_t CTrillSound::LoadSound(const std::string& file) {
  // The comma operator stores the error text and then returns -1, the value for no slot.
  if (!m_bInitialised) return Fail("Need a successful Init()"), -1;
  Lock hold(*this);
  const int32_t slot = FreeSlot();
  if (slot < 0) return Fail("Max sounds reached, increase max_sounds in call to Init()"), -1;
  if (!m_slots[slot].LoadFromFile(m_pDevice->GetMixer(), file)) return Fail(m_slots[slot].GetErrorText()), -1;
  // Marked only after loading worked, so a failed load leaves the slot free.
  m_inUse[slot] = 1;
  return slot;
}

int32_t CTrillSound::LoadSoundResource(int32_t id) {
  if (!m_bInitialised) return Fail("Need a successful Init()"), -1;
  Lock hold(*this);
  const int32_t slot = FreeSlot();
  if (slot < 0) return Fail("Max sounds reached, increase max_sounds in call to Init()"), -1;
  if (!m_slots[slot].LoadFromResource(m_pDevice->GetMixer(), id, m_resources))
    return Fail(m_slots[slot].GetErrorText()), -1;
  m_inUse[slot] = 1;
  return slot;
}

bool CTrillSound::Play(int32_t slot, bool looping) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return false;
  // A stream always loops: its buffer is refilled in a ring.
  if (m_streaming[slot]) looping = true;
  return m_slots[slot].Play(looping) || Fail(m_slots[slot].GetErrorText());
}

// A stopped stream keeps its slot, as only m_bEnded finishes it. A sound started by PlayOnce
// counts as finished once it is not playing, so the next tick releases it.
bool CTrillSound::Stop(int32_t slot) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return false;
  return m_slots[slot].Stop() || Fail(m_slots[slot].GetErrorText());
}

bool CTrillSound::Replay(int32_t slot) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return false;
  return m_slots[slot].Replay() || Fail(m_slots[slot].GetErrorText());
}

bool CTrillSound::PlayFromStart(int32_t slot) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return false;
  // Moving a stream's cursor would upset FillStream, which takes the cursor's advance as room
  // already played.
  if (m_streaming[slot]) return Fail("Invalid Sound ID");
  return m_slots[slot].PlayFromStart() || Fail(m_slots[slot].GetErrorText());
}

int32_t CTrillSound::StreamWave(const std::string& file, void* window, uint32_t message) {
  if (!m_bInitialised) return Fail("Need a successful Init()"), -1;
  int32_t result = -1;
  {
    Lock hold(*this);
    const int32_t slot = FreeSlot();
    if (slot < 0) return Fail("Max sounds reached, increase max_sounds in call to Init()"), -1;
    if (!m_slots[slot].OpenStream(m_pDevice->GetMixer(), file)) return Fail(m_slots[slot].GetErrorText()), -1;
    // Streams release themselves at their end, so the caller need not call ReleaseSlot. The slot
    // is loaded but silent until Play.
    m_inUse[slot] = m_autoRelease[slot] = m_streaming[slot] = 1;
    m_notifyWindow[slot] = window;
    m_notifyMessage[slot] = message;
    if (StartTimer()) {
      result = slot;
    } else {
      // Without service the stream cannot play: released at once.
      m_slots[slot].StopWithFade();
      // StopWithFade has marked the stream ended, so this pass frees the slot and posts the notice
      // if there is a window, though the caller gets -1.
      ServiceSounds();
    }
  }
  ReapTimers();
  return result;
}

bool CTrillSound::StopForRelease(int32_t slot) {
  {
    platform::NamedMutexWait hold(m_mutex, kMutexWait);
    if (hold.Owned()) {
      if (!CheckSlot(slot)) return false;
      // A slot without m_autoRelease is stopped here but stays in use, because ServiceSounds
      // passes over it.
      if (!m_slots[slot].StopWithFade()) return Fail(m_slots[slot].GetErrorText());
    }
  }
  // Released (and its window told) now, not at the next tick.
  ServiceSounds();
  ReapTimers();
  return true;
}

// A level in the caller's range [low, high] is scaled to the buffer's own
// range (span wide, from -10000 to native_high) by the width of the caller's
// range alone, as the sound layer has always done; the buffer's own range
// passes unscaled.
bool CTrillSound::SetLevel(int32_t slot, int32_t value, int32_t low, int32_t high, const Level& level) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return false;
  // A range without width would divide by zero below.
  if (low == high) return false;
  // For volume in [-100, 0], -25 becomes -25 * 10000 / 100 = -2500; for pan in [-100, 100], 50
  // becomes 50 * 20000 / 200 = 5000. The buffer's setter clamps what falls outside its range.
  if (low != -10000 || high != level.native_high)
    value = static_cast<int32_t>(int64_t{value} * level.span / (int64_t{high} - low));
  return (m_slots[slot].*level.set)(value) || Fail(m_slots[slot].GetErrorText());
}

int32_t CTrillSound::GetLevel(int32_t slot, int32_t low, int32_t high, const Level& level) {
  Lock hold(*this);
  if (!CheckSlot(slot)) return 0;
  int32_t v = 0;
  if (!(m_slots[slot].*level.get)(v)) return Fail(m_slots[slot].GetErrorText()), 0;
  if (low == high) return 0;
  // The reverse of SetLevel: -2500 in [-100, 0] gives -25. Both divisions drop the fraction, so
  // coarse ranges can lose a step: in [-3, 0], -1 is set as -3333 and read back as 0. A result of
  // 0 may also mean failure.
  if (low != -10000 || high != level.native_high)
    v = static_cast<int32_t>(int64_t{v} * (int64_t{high} - low) / level.span);
  return v;
}

const CTrillSound::Level CTrillSound::kVolume{0, 10000, &CSoundBuffer::SetVolume, &CSoundBuffer::GetVolume};
const CTrillSound::Level CTrillSound::kPan{10000, 20000, &CSoundBuffer::SetPan, &CSoundBuffer::GetPan};

bool CTrillSound::SetVolume(int32_t slot, int32_t value, int32_t low, int32_t high) {
  return SetLevel(slot, value, low, high, kVolume);
}

int32_t CTrillSound::GetVolume(int32_t slot, int32_t low, int32_t high) { return GetLevel(slot, low, high, kVolume); }

bool CTrillSound::SetPan(int32_t slot, int32_t value, int32_t low, int32_t high) {
  return SetLevel(slot, value, low, high, kPan);
}

int32_t CTrillSound::GetPan(int32_t slot, int32_t low, int32_t high) { return GetLevel(slot, low, high, kPan); }

int32_t CTrillSound::PlayOnce(const std::string& file) { return PlayLoadedOnce(LoadSound(file)); }

int32_t CTrillSound::PlayOnceResource(int32_t id) { return PlayLoadedOnce(LoadSoundResource(id)); }

// Released by the timer when it ends, or here after waiting for the end
// when there is no timer.
int32_t CTrillSound::PlayLoadedOnce(int32_t slot) {
  // A failed load arrives here as -1 and is passed on, with the error text already set.
  if (slot < 0) return -1;
  bool automatic = false;
  {
    Lock hold(*this);
    m_slots[slot].Play(false);
    automatic = StartTimer();
    // Set in the same hold of the mutex as Play: a tick seeing the flag before the sound had
    // started would take it for finished. If Play fails, the next tick releases the slot for that
    // very reason.
    if (automatic) m_autoRelease[slot] = 1;
  }
  if (!automatic) {
    while (m_slots[slot].IsPlaying()) Sleep(50);
    ReleaseSlot(slot);
  }
  ReapTimers();
  // The slot may already be released by now, and without a timer it surely is.
  return slot;
}

bool CTrillSound::ReleaseSlot(int32_t slot) {
  bool ok = false;
  {
    Lock hold(*this);
    if (!CheckSlot(slot)) return false;
    // Immediate, with no fade and no notice to the window. The bookkeeping is cleared even if the
    // buffer reports an error.
    ok = m_slots[slot].Release() || Fail(m_slots[slot].GetErrorText());
    ClearSlot(slot);
  }
  ReapTimers();
  return ok;
}

bool CTrillSound::IsSlotInUse(int32_t slot) const {
  return m_bInitialised && slot >= 0 && slot < m_nMaxSounds && m_inUse[slot];
}

bool CTrillSound::IsTimerRunning() {
  Lock hold(*this);
  return m_pTimer && m_pTimer->Running();
}

bool CTrillSound::StartTimer() {
  // One timer serves all slots. It is null again after ServiceSounds has retired it, so the next
  // stream or one-off sound starts a new one.
  if (m_pTimer) return true;
  auto timer = std::make_unique<CMMTimer>(&CTrillSound::TimerProc, reinterpret_cast<uintptr_t>(this),
                                          kServicePeriodMs, kServiceResolutionMs);
  if (!timer->Start()) return false;
  // The caller holds the mutex, so an early tick cannot look at the slots before m_pTimer is set.
  m_pTimer = std::move(timer);
  return true;
}

void CTrillSound::ReapTimers() {
  std::vector<std::unique_ptr<CMMTimer>> done;
  {
    Lock hold(*this);
    // Swapping empties the shared list under the mutex and leaves the waiting for after it. This
    // must not run on the timer's own thread, which would be waiting for itself.
    done.swap(m_retiredTimers);
  }
  // Each has been asked to stop; this waits for the threads to end.
  for (auto& t : done) t->Stop();
}

void CTrillSound::TimerProc(uintptr_t self) { reinterpret_cast<CTrillSound*>(self)->ServiceSounds(); }

void CTrillSound::ServiceSounds() {
  platform::NamedMutexWait hold(m_mutex, kMutexWait);
  if (!hold.Owned() || !m_bInitialised) return;
  bool keep_timer = false;
  // Finished slots that release themselves.
  for (int32_t i = 0; i < m_nMaxSounds; ++i) {
    if (!m_inUse[i] || !m_autoRelease[i]) continue;
    CSoundBuffer& b = m_slots[i];
    // A stream is judged by m_bEnded, so pausing does not release it; other sounds are finished as
    // soon as they no longer play.
    const bool finished = m_streaming[i] ? b.IsStreamEnded() : !b.IsPlaying();
    if (!finished) {
      keep_timer = true;
      continue;
    }
    // Copied first because ClearSlot wipes both. The notice is posted after the slot is freed, so
    // its number may already belong to a new sound when the window handles it.
    void* window = m_notifyWindow[i];
    const uint32_t message = m_notifyMessage[i];
    b.Release();
    ClearSlot(i);
    if (window != nullptr) platform::PostWindowMessage(window, message, i, 0);
  }
  // Streams still playing are refilled.
  for (int32_t i = 0; i < m_nMaxSounds; ++i) {
    if (!m_inUse[i] || !m_streaming[i]) continue;
    // If this fill marks the stream ended, the slot is released by the next pass, normally 200 ms
    // later.
    m_slots[i].ServiceStream();
    keep_timer = true;
  }
  // Nothing left to service: the timer stops (and is joined later,
  // outside the mutex).
  if (!keep_timer && m_pTimer) {
    // Only a request, because this usually runs on the timer's own thread, which cannot wait for
    // its own end. ReapTimers does the joining from the calls that use it.
    m_pTimer->RequestStop();
    m_retiredTimers.push_back(std::move(m_pTimer));
  }
}
