// Modem link byte streams through the decoder and the game loop, the engine
// on 9x9 at a low level, over an in-memory port. The first byte picks the
// engine's colour and the answer to the newgame question.
#include <cstdint>
#include <cstdlib>

#include "engine/control/M_go.h"
#include "engine/boards.h"
#include "engine/console/Comms.h"
#include "engine/console/Gmp.h"
#include "engine/position/mrtsrch.h"
#include "engine/ground/options.h"
#include "engine/ground/sinks.h"

namespace {
const uint8_t* input = nullptr;
size_t input_size = 0, input_at = 0;
int32_t answer = 'y';

const comms_port_ops kMemoryPort = {
    [](const char*, int32_t) -> int32_t { return 0; },
    [](int32_t) -> int32_t { return input_at < input_size ? input[input_at++] : -1; },
    [](uint8_t) -> int32_t { return 1; },
    [] {},
    nullptr,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    if (load_randfile() != 1) std::abort();
    boardsize = 9;
    reinit_boardsize();
    play_level = 0;
    set_maxmovestotry();
    comms_port = &kMemoryPort;
    key_source = [] { return answer; };
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  gmp_decoder decoder;
  gmp_packet packet{};
  for (size_t i = 1; i < size; ++i) gmp_decode_byte(decoder, data[i], &packet);

  input = data + 1;
  input_size = size - 1;
  input_at = 0;
  gmp_we_play_black = data[0] & 1;
  gmp_we_play_white = !(data[0] & 1);
  answer = data[0] & 2 ? 'n' : 'y';
  GMP_our_sequence_ID = GMP_their_sequence_ID = 0;
  boardsize = 9;
  reinit_boardsize();
  close_comms_port();
  select_comms_port(0, 9600);
  gmp_game_loop();
  close_comms_port();
  return 0;
}
