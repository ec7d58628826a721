# The faults the floor checks (of the engine, net/ and sound/) must catch, one
# a row: the case's name, what the check must say (a regular expression; ""
# for the clean tree, which must build), then the lines planted, each a file
# and the line appended to it ("@" stands for ";", which a list cannot hold).
# tests/CMakeLists.txt adds one test per row, floor_check_case.cmake runs it.
set(FLOOR_CASES "")
function(floor_case name expected)
  set(FLOOR_CASES ${FLOOR_CASES} ${name} PARENT_SCOPE)
  set(FLOOR_CASE_${name}_EXPECTED "${expected}" PARENT_SCOPE)
  set(FLOOR_CASE_${name}_PLANT ${ARGN} PARENT_SCOPE)
endfunction()

# Armies (position) reaching Prepare (choice) is the upward arrow inside the
# engine; Prepare.h compiles from Armies.cpp whichever way it is named.
set(floor_up "engine/Armies.cpp \\(position\\) includes Prepare.h \\(choice\\)")
# pane_rules.h is an app header that compiles alone.
set(floor_app "engine/Armies.cpp includes app/core/pane_rules.h")
set(floor_out "the engine includes nothing outside engine/")

floor_case(clean "")
floor_case(relative_include "${floor_up}" engine/Armies.cpp [=[#include "Prepare.h"]=])
floor_case(spaced_include "${floor_up}" engine/Armies.cpp [=[# include "engine/Prepare.h"]=])
floor_case(indented_include "${floor_up}" engine/Armies.cpp [=[  #include "engine/Prepare.h"]=])
floor_case(angle_include "${floor_up}" engine/Armies.cpp [=[#include <engine/Prepare.h>]=])
floor_case(dotted_include "${floor_up}" engine/Armies.cpp [=[#include "engine/../engine/Prepare.h"]=])
floor_case(commented_include "${floor_up}" engine/Armies.cpp [=[#/* */include "engine/Prepare.h"]=])
floor_case(digraph_include "${floor_up}" engine/Armies.cpp [=[%:include "engine/Prepare.h"]=])
# Out of the engine, by every path the compiler takes.
floor_case(parent_app_include "${floor_app} as .*: ${floor_out}" engine/Armies.cpp [=[#include "../app/core/pane_rules.h"]=])
floor_case(angle_app_include "${floor_app} as .*: ${floor_out}" engine/Armies.cpp [=[#include <app/core/pane_rules.h>]=])
floor_case(rooted_app_include "${floor_app} as .*: ${floor_out}" engine/Armies.cpp [=[#include "app/core/pane_rules.h"]=])
floor_case(net_include "engine/Armies.cpp includes net/NetMessages.h as .*: ${floor_out}"
           engine/Armies.cpp [=[#include "net/NetMessages.h"]=])
floor_case(sound_include "engine/Armies.cpp includes sound/WaveFile.h as .*: ${floor_out}"
           engine/Armies.cpp [=[#include "sound/WaveFile.h"]=])
floor_case(header_app_include "engine/ladder_common.h includes app/core/pane_rules.h as .*: ${floor_out}"
           engine/ladder_common.h [=[#include "app/core/pane_rules.h"]=])
# A bare name, found through an include folder added to the engine.
floor_case(folder_app_include "${floor_app} as #include \"pane_rules.h\": ${floor_out}"
           engine/CMakeLists.txt [=[target_include_directories(engine_objects PRIVATE ${PROJECT_SOURCE_DIR}/app/core)]=]
           engine/Armies.cpp [=[#include "pane_rules.h"]=])
floor_case(folder_console_include "engine/Armies.cpp \\(position\\) includes Gmp.h \\(console\\)"
           engine/CMakeLists.txt [=[target_include_directories(engine_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/console)]=]
           engine/Armies.cpp [=[#include "Gmp.h"]=])
# Files of other extensions that an engine unit includes.
floor_case(inc_include "engine/Armies.inc \\(position\\) includes Prepare.h \\(choice\\)"
           engine/Armies.inc [=[#include "Prepare.h"]=] engine/Armies.cpp [=[#include "Armies.inc"]=])
floor_case(hpp_include "engine/Armies.hpp \\(position\\) includes Prepare.h \\(choice\\)"
           engine/Armies.hpp [=[#include "Prepare.h"]=] engine/Armies.cpp [=[#include "Armies.hpp"]=])
# Links: a ground header declares a routine of the choice floor and a
# position unit calls it; every include is downward, the link is not.
floor_case(upward_call
           "engine/Armies \\(position\\) uses floor_probe\\(\\), defined by Prepare \\(choice\\): a link that runs up"
           engine/boards.h "int32_t floor_probe()@"
           engine/Prepare.cpp "int32_t floor_probe() { return 1@ }"
           engine/Armies.cpp "int32_t floor_probe_caller() { return floor_probe()@ }")
# The same through an explicitly instantiated template (a weak symbol).
floor_case(weak_call
           "engine/Armies \\(position\\) uses int floor_probe<int>\\(int\\), defined by Prepare \\(choice\\): a link that runs up"
           engine/boards.h "template <typename T> T floor_probe(T value)@"
           engine/Prepare.cpp "template <typename T> T floor_probe(T value) { return value@ }"
           engine/Prepare.cpp "template int32_t floor_probe<int32_t>(int32_t)@"
           engine/Armies.cpp "int32_t floor_probe_caller() { return floor_probe<int32_t>(1)@ }")
# An app routine, declared by the engine itself: nothing the engine links
# defines it.
floor_case(app_call
           "engine/Armies \\(position\\) uses RenameForFilter\\(.*\\), defined by nothing the engine links"
           engine/Armies.cpp "#include <string>"
           engine/Armies.cpp "std::string RenameForFilter(const std::string& name, int32_t filter, std::string_view pattern)@"
           engine/Armies.cpp "std::string floor_probe_caller() { return RenameForFilter(\"a\", 0, \"*.sgf\")@ }")
# net/ stands below the front end, sound/ below it and beside the network.
floor_case(net_app_include "net/NetFrame.h includes app/core/pane_rules.h as .*: net/ includes nothing of app/"
           net/NetFrame.h [=[#include "app/core/pane_rules.h"]=])
floor_case(sound_app_include
           "sound/WaveFile.h includes app/core/pane_rules.h as .*: sound/ includes nothing of app/ or net/"
           sound/WaveFile.h [=[#include "../app/core/pane_rules.h"]=])
floor_case(sound_net_include
           "sound/ui/SoundSettingsDialog.h includes net/NetMessages.h as .*: sound/ includes nothing of app/ or net/"
           sound/ui/SoundSettingsDialog.h [=[#include <net/NetMessages.h>]=])
