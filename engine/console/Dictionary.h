// Move dictionary: a tree of small ".gox" text files of opening and
// fighting sequences. The browser plays a sequence's stones, marks the
// points where lines go on with their branch letters and asks which to
// follow; '-' steps back by replaying the walk from the root.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Io.h"
#include "engine/boards.h"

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

// move_dictionary (Esc J) is declared in Io.h.
// The next key of the walk from the console: 'A'..highest, '-' back, Esc
// (or a silent console) ends; other keys are asked again.
int32_t dictionary_step(int32_t highest);
// Reads "mirel.dat" and "mirseq.dat" within their limits; 1 when both are loaded.
int32_t dictionary_load();
extern std::string mirel_data, mirseq_data;
// A file name of "O:"/"O+" stays in the folder: no '/', '\' or "..".
bool dictionary_name_allowed(const std::string& name);
void cut_line_end(char* text);
