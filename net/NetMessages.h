// The game messages two copies of the program exchange. Every message
// starts with its 32-bit id; all fields are little-endian 32-bit words
// unless noted; padding is 0.
#pragma once

#include <cstddef>
#include <cstdint>

enum NetMessageId : uint32_t {
  NETMSG_GAME_PARAMS = 0x501,
  NETMSG_MOVE = 0x502,
  NETMSG_TAKEBACK = 0x503,
  NETMSG_REPLAY = 0x504,
  NETMSG_RESIGN = 0x505,
  NETMSG_CHAT = 0x506,
  NETMSG_GOTO_START = 0x507,
  NETMSG_GOTO_END = 0x508,
  NETMSG_SETUP_POINT = 0x50A,
  NETMSG_RESET = 0x50B,
  NETMSG_PASS = 0x50C,
  NETMSG_GOTO_MOVE = 0x50D,
  NETMSG_FIRST_SIDE = 0x50F,
  NETMSG_FILE_SAV = 0x510,
  NETMSG_SCORE_MARKS = 0x511,
  NETMSG_ACK = 0x512,
  NETMSG_FILE_SGF = 0x513,
  NETMSG_FILE_VLM = 0x514,
  NETMSG_NIGIRI_RESULT = 0x516,
};

// Full sizes.
inline constexpr size_t kGameParamsBytes = 24;
inline constexpr size_t kMoveBytes = 48;
inline constexpr size_t kMoveMinBytes = 20;  // an older version's move: id and record
inline constexpr size_t kShortBytes = 4;     // id only
inline constexpr size_t kTimedBytes = 8;     // id and time used (pass, resign)
inline constexpr size_t kChatBytes = 24;
inline constexpr size_t kSetupPointBytes = 12;
inline constexpr size_t kWordBytes = 8;      // id and one word
inline constexpr size_t kChunkBytes = 64;
inline constexpr size_t kChunkData = 50;
inline constexpr size_t kScoreChunks = 8;

// Offsets.
inline constexpr size_t kMoveRecordAt = 4, kMoveVersionAt = 20, kMoveTimeAt = 40, kMoveTotalAt = 44;
inline constexpr size_t kChunkIndexAt = 56, kChunkCountAt = 60;

// What a received message may hold.
inline constexpr int32_t kMaxMessageSeconds = 100 * 3600;  // a time field
inline constexpr uint32_t kMaxChatText = 4096;             // bytes (UTF-8) of one chat edit

// Which player's turn a move message is for; the older protocol's text.
inline constexpr const char* kVersion1 = "VERSION1";
