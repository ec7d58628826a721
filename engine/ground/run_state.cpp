// The run state every floor reads, with its initial values.
#include "run_state.h"

engine_event_fn event_callback = nullptr;
uint32_t event_interval = 0;
engine_clock_fn clock_callback = nullptr;
uint32_t clock_tick = 0;
engine_text_fn text_callback = nullptr;
uint32_t yield_ratio = 1000;
uint32_t last_yield_time = 0;
int32_t yield_enabled = 0;
int32_t thinking = 0;

int32_t stop_request = 0;
int32_t stop_mode = 0;
int32_t colours_swapped = 0;
int32_t auto_level_adjust = 0;
int32_t allow_tsume_saf_mods = 1;
int32_t use_win_probability = 1;
