# The faults the engine's floors (its folders, include folders and floor
# programs) and the include checks of net/ and sound/ must catch, one a row:
# the case's name, what the build must say (a regular expression; "" for the
# clean tree, which must build), then the lines planted, each a file and the
# line appended to it ("@" stands for ";", which a list cannot hold, and
# "%TREE%" for the scratch tree's path). tests/CMakeLists.txt adds one test
# per row, floor_check_case.cmake runs it.
set(FLOOR_CASES "")
function(floor_case name expected)
  set(FLOOR_CASES ${FLOOR_CASES} ${name} PARENT_SCOPE)
  set(FLOOR_CASE_${name}_EXPECTED "${expected}" PARENT_SCOPE)
  set(FLOOR_CASE_${name}_PLANT ${ARGN} PARENT_SCOPE)
endfunction()

# Armies (position) reaching Prepare (choice) is the upward arrow inside the
# engine. By name, the position floor's include folders do not find it (gcc
# and clang say so in their own words).
function(not_found file header out)
  string(REPLACE "." "\\." header "${header}")
  set(${out} "engine/${file}:[0-9]+:[0-9]+: fatal error: '?${header}'?:? (No such file or directory|file not found)"
      PARENT_SCOPE)
endfunction()
not_found(position/Armies.cpp Prepare.h floor_up)
# By a path out of its folder it would be found: the include check refuses
# the path, whatever form the directive takes.
set(floor_climb "engine/position/Armies.cpp includes ../choice/Prepare.h: an engine file includes its headers by")

floor_case(clean "")
floor_case(relative_include "${floor_up}" engine/position/Armies.cpp [=[#include "Prepare.h"]=])
floor_case(angle_include "${floor_up}" engine/position/Armies.cpp [=[#include <Prepare.h>]=])
not_found(position/Armies.cpp choice/Prepare.h floor_up_folder)
floor_case(folder_include "${floor_up_folder}" engine/position/Armies.cpp [=[#include "choice/Prepare.h"]=])
not_found(position/Armies.cpp engine/choice/Prepare.h floor_up_rooted)
floor_case(rooted_include "${floor_up_rooted}" engine/position/Armies.cpp [=[#include "engine/choice/Prepare.h"]=])
floor_case(climbing_include "${floor_climb}" engine/position/Armies.cpp [=[#include "../choice/Prepare.h"]=])
floor_case(angle_climbing_include "${floor_climb}" engine/position/Armies.cpp [=[#include <../choice/Prepare.h>]=])
floor_case(spaced_include "${floor_climb}" engine/position/Armies.cpp [=[# include "../choice/Prepare.h"]=])
floor_case(indented_include "${floor_climb}" engine/position/Armies.cpp [=[  #include "../choice/Prepare.h"]=])
floor_case(commented_include "${floor_climb}" engine/position/Armies.cpp [=[#/* */include "../choice/Prepare.h"]=])
floor_case(digraph_include "${floor_climb}" engine/position/Armies.cpp [=[%:include "../choice/Prepare.h"]=])
floor_case(dotted_include "engine/position/Armies.cpp includes ../position/../choice/Prepare.h: an engine file"
           engine/position/Armies.cpp [=[#include "../position/../choice/Prepare.h"]=])
floor_case(absolute_include "engine/position/Armies.cpp includes /.*/engine/choice/Prepare.h: an engine file"
           engine/position/Armies.cpp [=[#include "%TREE%/engine/choice/Prepare.h"]=])
# Out of the engine, by every path the compiler takes.
floor_case(parent_app_include "engine/position/Armies.cpp includes ../../app/core/pane_rules.h: an engine file"
           engine/position/Armies.cpp [=[#include "../../app/core/pane_rules.h"]=])
not_found(position/Armies.cpp app/core/pane_rules.h floor_app)
floor_case(angle_app_include "${floor_app}" engine/position/Armies.cpp [=[#include <app/core/pane_rules.h>]=])
floor_case(rooted_app_include "${floor_app}" engine/position/Armies.cpp [=[#include "app/core/pane_rules.h"]=])
not_found(position/Armies.cpp net/NetMessages.h floor_net)
floor_case(net_include "${floor_net}" engine/position/Armies.cpp [=[#include "net/NetMessages.h"]=])
not_found(position/Armies.cpp sound/WaveFile.h floor_sound)
floor_case(sound_include "${floor_sound}" engine/position/Armies.cpp [=[#include "sound/WaveFile.h"]=])
not_found(readers/ladder_common.h app/core/pane_rules.h floor_header_app)
floor_case(header_app_include "${floor_header_app}"
           engine/readers/ladder_common.h [=[#include "app/core/pane_rules.h"]=])
# A bare name, found through an include folder added to a floor: the floor's
# wiring is refused as the project is configured.
set(floor_wiring "engine_position: INCLUDE_DIRECTORIES is .*a floor sees only its own folder")
floor_case(folder_app_include "${floor_wiring}"
           engine/CMakeLists.txt [=[target_include_directories(engine_position PRIVATE ${PROJECT_SOURCE_DIR}/app/core)]=]
           engine/position/Armies.cpp [=[#include "pane_rules.h"]=])
floor_case(folder_console_include "${floor_wiring}"
           engine/CMakeLists.txt [=[target_include_directories(engine_position PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/console)]=]
           engine/position/Armies.cpp [=[#include "Gmp.h"]=])
floor_case(upward_link "engine_position: LINK_LIBRARIES is .*links only the floor below"
           engine/CMakeLists.txt [=[target_link_libraries(engine_position PRIVATE engine_choice)]=])
# A unit outside every floor's folder would not be built at all.
floor_case(no_floor "engine/Stray.cpp: on no floor" engine/Stray.cpp "int32_t stray_probe() { return 1@ }")
# Files of other extensions that an engine unit includes.
not_found(position/Armies.inc Prepare.h floor_inc)
floor_case(inc_include "${floor_inc}"
           engine/position/Armies.inc [=[#include "Prepare.h"]=] engine/position/Armies.cpp [=[#include "Armies.inc"]=])
not_found(position/Armies.hpp Prepare.h floor_hpp)
floor_case(hpp_include "${floor_hpp}"
           engine/position/Armies.hpp [=[#include "Prepare.h"]=] engine/position/Armies.cpp [=[#include "Armies.hpp"]=])
# Links: a ground header declares a routine of the choice floor and a
# position unit calls it; every include is downward, the call is not, and the
# position floor's program does not link.
function(undefined_in floor symbol out)
  set(${out} "FAILED: engine/engine_${floor}_links[^\n]*\n[^\n]*\n[^\n]*: in function [^\n]*\n[^\n]*undefined reference to `${symbol}'"
      PARENT_SCOPE)
endfunction()
undefined_in(position "floor_probe\\(\\)" floor_call)
floor_case(upward_call "${floor_call}"
           engine/ground/boards.h "int32_t floor_probe()@"
           engine/choice/Prepare.cpp "int32_t floor_probe() { return 1@ }"
           engine/position/Armies.cpp "int32_t floor_probe_caller() { return floor_probe()@ }")
# The same through an explicitly instantiated template (a weak symbol).
undefined_in(position "int floor_probe<int>\\(int\\)" floor_weak_call)
floor_case(weak_call "${floor_weak_call}"
           engine/ground/boards.h "template <typename T> T floor_probe(T value)@"
           engine/choice/Prepare.cpp "template <typename T> T floor_probe(T value) { return value@ }"
           engine/choice/Prepare.cpp "template int32_t floor_probe<int32_t>(int32_t)@"
           engine/position/Armies.cpp "int32_t floor_probe_caller() { return floor_probe<int32_t>(1)@ }")
# The interpreter (control) calling a console tool straight, not through its
# hook.
undefined_in(control "save_game\\(\\)" floor_tool_call)
floor_case(tool_call "${floor_tool_call}"
           engine/control/Io.cpp "void save_game()@"
           engine/control/Io.cpp "void floor_probe_caller() { save_game()@ }")
# An app routine, declared by the engine itself: nothing the engine links
# defines it.
undefined_in(position "RenameForFilter\\([^\n]*\\)" floor_app_call)
floor_case(app_call "${floor_app_call}"
           engine/position/Armies.cpp "#include <string>"
           engine/position/Armies.cpp "std::string RenameForFilter(const std::string& name, int32_t filter, std::string_view pattern)@"
           engine/position/Armies.cpp "std::string floor_probe_caller() { return RenameForFilter(\"a\", 0, \"*.sgf\")@ }")
# net/ stands below the front end, sound/ below it and beside the network.
floor_case(net_app_include "net/NetFrame.h includes app/core/pane_rules.h as .*: net/ includes nothing of app/"
           net/NetFrame.h [=[#include "app/core/pane_rules.h"]=])
floor_case(sound_app_include
           "sound/WaveFile.h includes app/core/pane_rules.h as .*: sound/ includes nothing of app/ or net/"
           sound/WaveFile.h [=[#include "../app/core/pane_rules.h"]=])
floor_case(sound_net_include
           "sound/ui/SoundSettingsDialog.h includes net/NetMessages.h as .*: sound/ includes nothing of app/ or net/"
           sound/ui/SoundSettingsDialog.h [=[#include <net/NetMessages.h>]=])
