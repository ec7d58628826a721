// Move dictionary: a tree of small ".gox" text files of opening and
// fighting sequences. The browser plays a sequence's stones, marks the
// points where lines go on with their branch letters and asks which to
// follow; '-' steps back by replaying the walk from the root.
#pragma once
#include <cstdint>
#include <string>

#include "Io.h"
#include "boards.h"

// The root file (a setting); '\' reads as '/', and a leading one means the
// program's folder. Other files are in the root's folder.
extern char dictionary_root[260];
constexpr int32_t GOX_LINE_LIMIT = 256;        // longer lines are cut
constexpr int32_t GOX_FILE_LIMIT = 1 << 20;    // a bigger file is not read
constexpr int32_t MIREL_LIMIT = 1000000;
constexpr int32_t MIRSEQ_LIMIT = 1400000;

extern char dictionary_labels[BOARD_CELLS];  // letters shown on the points ('#', '+', 'a'..)
extern int32_t dictionary_coordinate_swap;
extern int32_t dictionary_colour_swap;
extern char mirel_current_file[260];
extern std::string dictionary_note;  // note text of the current step

void move_dictionary();  // Esc J: the browser
// With dictionary_compile_mode
// on it walks every line by itself and writes "mirel.dat" (per step the
// colour to move with every stone, then the branches offered) and
// "mirseq.dat" (per step "$" with the stones in the order played, then the
// note text), each ending in an END line and kept within the limit it is
// read back with. Nothing of the interpreter sets the mode.
extern int32_t dictionary_compile_mode;
// The next key of the walk: from the console 'A'..highest, '-' back, Esc
// (or a silent console) ends, other keys are asked again; in compile mode
// from dictionary_key_history, after the step's records are written.
int32_t dictionary_step(int32_t highest);
// Compile mode's next key at a level: its next untried letter, or '-' when
// they are used up, the step is an end ('#'), more than 8 stones are on
// the stack or the last two are not board points.
int32_t dictionary_key_history(int32_t level);
extern int32_t dictionary_offered;  // the highest letter of the current step
extern int32_t dictionary_to_move;  // colour to move at the current step

// Reads "mirel.dat" and "mirseq.dat" within their limits; 1 when both are loaded.
int32_t dictionary_load();
extern std::string mirel_data, mirseq_data;
extern int32_t dictionary_loaded;
// Looks the board up among the compiled positions (both coordinate orders,
// then the colours exchanged) with colour to move: the record number, or -1.
// A hit goes on to dictionary_find_seq.
int32_t dictionary_lookup(int32_t colour);
extern int32_t dictionary_hit_colours_swapped, dictionary_hit_coordinates_swapped;
// The sequence and text of record n, and the record one move longer: its
// last stone is the follow-up. The follow-up point, 0 none, -1 no record n.
int32_t dictionary_find_seq(int32_t n);
extern int32_t dictionary_follow_up, dictionary_follow_up_colour;
// The open file's name and its next five lines, then a key wait.
void dictionary_dump_file();
// A file name of "O:"/"O+" stays in the folder: no '/', '\' or "..".
bool dictionary_name_allowed(const std::string& name);
void cut_line_end(char* text);
