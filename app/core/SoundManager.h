// The document's sound manager. Sound comes later; until then every
// operation is silent and succeeds, so callers need no special case.
#pragma once

class CSoundManager {
 public:
  bool Init(void* /*main_window*/) { return true; }
  void PlayStoneSound() {}
  void DoSoundSettings() {}
  void RestartMusic() {}
  void PauseMusic() {}
  void ResumeMusic() {}
};

// The network layer is not built: no DirectX version, so no network game
// object is made.
inline int ProbeDirectXVersion() { return 0; }
