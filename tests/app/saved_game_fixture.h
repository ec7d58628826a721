// A document over the scripted engine for the saved-game tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ZentarDoc.h"
#include "tests/app/block_engine.h"
#include "tests/app/controller_fixture.h"

// One document with its engine, host, prompts and clock. A test may make a
// second one to load what the first wrote (its prompts and hooks are in
// force while it lives).
class GameFiles {
 public:
  GameFiles();
  virtual ~GameFiles();
  GameFiles(const GameFiles&) = delete;
  GameFiles& operator=(const GameFiles&) = delete;

  // A started game as the New Game dialog leaves it.
  void StartGame(int32_t black_type = 0, int32_t white_type = 1, int32_t size = 0);
  // Plays n moves through the controller, each taking `seconds`.
  void PlayMoves(int n, int64_t seconds = 0);
  void PlayAt(int32_t x, int32_t y, int64_t seconds = 0);
  // The bytes a writer stores for `name` (its extension picks the format).
  std::vector<uint8_t> Store(const std::string& name);
  std::string StoreText(const std::string& name = "g.sgf") {
    const std::vector<uint8_t> b = Store(name);
    return std::string(b.begin(), b.end());
  }
  // Loads bytes as a file of that name through Serialize.
  bool Load(std::vector<uint8_t> bytes, const std::string& name);
  bool LoadText(const std::string& text, const std::string& name = "game.sgf");
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Texts() const;
  // The game after a failed load: a fresh one, no moves, no file name.
  void ExpectFreshGame();

  int64_t now = 1000000;
  uint32_t ms = 0;
  platform::ScopedHostHooks hooks_;
  platform::ScriptedPrompts prompts;
  BlockEngine engine;
  RecordingHost host;
  std::unique_ptr<CZentarDoc> doc;
  CGameController* game = nullptr;
  std::filesystem::path dir_;
};

class SavedGameTest : public ::testing::Test, public GameFiles {};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
