// What the network game needs of the document whose game it plays: the
// state it sends to the peer, and the peer's actions replayed on the game as
// a local user's would be. The document of the front end implements it, so
// the network game stands below the front end and knows nothing else of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct engine_move_record;
class CNetworkGame;

// Kinds of a game file sent to or received from the network peer.
enum : int32_t { GAME_FILE_SAV = 0, GAME_FILE_SGF = 1, GAME_FILE_VLM = 2 };

class CNetworkDocument {
 public:
  // Files larger than this are refused unread, also when they come from the
  // peer.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  // Score marks run from neutral (0) to a dead black stone (this).
  static constexpr uint8_t kLastScoreMark = 6;

  virtual ~CNetworkDocument() = default;
  CNetworkDocument() = default;
  CNetworkDocument(const CNetworkDocument&) = delete;
  CNetworkDocument& operator=(const CNetworkDocument&) = delete;

  // ---- the game as it stands ----
  // The game is a network game (the game's network flag) or not.
  virtual void SetNetworkFlag(bool on) = 0;
  // Both colours played by people.
  virtual void MakePlayersHuman() = 0;
  virtual std::string PlayerName(int32_t colour) const = 0;
  virtual void SetPlayerName(int32_t colour, const std::string& name) = 0;
  // The name of a person nobody named who plays that colour ("Black Player").
  virtual std::string PlaceholderName(int32_t colour) const = 0;
  virtual int32_t Handicap() const = 0;
  virtual float Komi() const = 0;
  // The engine's board size index (0, 1, 2) and lines (9, 13, 19).
  virtual int32_t BoardSizeIndex() = 0;
  virtual int32_t BoardLines() = 0;
  // The game starts from set-up stones.
  virtual bool HasSetupPosition() const = 0;
  virtual int32_t FirstSide() const = 0;
  virtual void SetFirstSide(int32_t side) = 0;
  virtual int32_t SideToMove() = 0;
  virtual int32_t MoveCount() = 0;
  virtual bool IsThinking() = 0;
  // Time a colour (1 black, 2 white) has used so far.
  virtual int64_t UsedTime(int32_t colour) const = 0;
  // The game is over or resigned: no more moves of either side.
  virtual bool IsGameEnded() const = 0;
  // Marking the score, or placing set-up stones: no moves now.
  virtual bool IsMarkingOrSetup() const = 0;
  virtual bool IsMarking() const = 0;
  // The board as the engine has it now (index (y - 1) * lines + (x - 1)),
  // and one point of it.
  virtual const uint32_t* CurrentBoard() = 0;
  virtual uint32_t CurrentBoardCell(uint32_t point) = 0;
  virtual std::span<const uint8_t> CurrentScoreMarks() const = 0;

  // ---- the peer's actions ----
  // Komi, board size and handicap of the peer's game; a network game with
  // no other flag, then a new game.
  virtual void ApplyPeerGameParams(float komi, int32_t size_index, int32_t handicap_stones) = 0;
  // The peer's move (or pass) with the times of its message, shown as a
  // move of the user is (a pass is not shown); false when refused.
  virtual bool PlayPeerMove(const engine_move_record& move, int64_t time_used, int64_t total, bool version1) = 0;
  virtual void PlayPeerResign(int64_t time_used) = 0;
  virtual void TakeBack() = 0;
  virtual void Replay() = 0;
  virtual void GoToMove(int32_t n) = 0;
  // A set-up stone (stone 0: the point emptied); the game now starts from
  // set-up stones.
  virtual void PutSetupStone(uint32_t point, uint32_t stone) = 0;
  // Marks from index `from` on; the game is being marked from now on.
  virtual void SetPeerScoreMarks(size_t from, std::span<const uint8_t> marks) = 0;
  // The last marks came: the board redrawn, the score counted, marking over.
  virtual void CountPeerScore() = 0;
  // A whole file of the peer (its kind as sent); false when refused.
  virtual bool ReadReceivedFile(int32_t kind, std::vector<uint8_t> bytes) = 0;

  // ---- games, clock and windows ----
  // A new game (first side black), every view updated; ResetToLocalGame
  // clears the game's flags first.
  virtual void NewGameForPeer() = 0;
  virtual void ResetToLocalGame() = 0;
  virtual void StartMoveClock() = 0;
  virtual void UpdateViews() = 0;
  // A modified game offered for saving (the question on quitting).
  virtual bool OfferToSave() = 0;
  // The pointer as the turn says, after a peer's move.
  virtual void ShowTurnCursor() = 0;
  virtual void RedrawMoveList() = 0;
  // The network game of this document (none without network play).
  virtual CNetworkGame* NetGame() const = 0;
};
