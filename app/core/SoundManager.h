// The document's sound manager. Sound comes later; until then every
// operation is silent and succeeds, so callers need no special case.
#pragma once

class CSoundManager {
 public:
  bool Init(void* /*main_window*/) { return true; }
  void PlayStoneSound() {}
  void DoSoundSettings() {}
  void RestartMusic() { ++m_nMusicRestarts; }
  void PauseMusic() { ++m_nMusicPauses; }
  void ResumeMusic() { ++m_nMusicResumes; }

  // How often the music was asked to restart, pause and resume, so the
  // frame's requests can be seen before there is music to play.
  int m_nMusicRestarts = 0, m_nMusicPauses = 0, m_nMusicResumes = 0;
};

// The network layer is not built: no DirectX version, so no network game
// object is made.
inline int ProbeDirectXVersion() { return 0; }
