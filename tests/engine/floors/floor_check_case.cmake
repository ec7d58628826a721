# One case of the floor check: a scratch project holding a copy of engine/
# with one fault planted, configured and built as the project builds the
# engine. The build must fail, and the check must name the fault.
#   -DSOURCE=<project root> -DSCRATCH=<folder> -DCASE=<name>
#   -DCXX=<compiler> [-DLAUNCHER=<ccache>] -DGENERATOR=<generator>
cmake_policy(VERSION 3.20)

# Each fault: the file it goes into, the lines added, and what the check says.
# Armies (position) reaching Prepare (choice) is the upward arrow of every
# case; Prepare.h compiles from Armies.cpp whichever way it is named.
set(include_message "engine/Armies.cpp \\(position\\) includes Prepare.h \\(choice\\)")
if(CASE STREQUAL "relative_include")
  set(plant "engine/Armies.cpp" "#include \"Prepare.h\"")
  set(expected "${include_message}")
elseif(CASE STREQUAL "spaced_include")
  set(plant "engine/Armies.cpp" "# include \"engine/Prepare.h\"")
  set(expected "${include_message}")
elseif(CASE STREQUAL "indented_include")
  set(plant "engine/Armies.cpp" "  #include \"engine/Prepare.h\"")
  set(expected "${include_message}")
elseif(CASE STREQUAL "angle_include")
  set(plant "engine/Armies.cpp" "#include <engine/Prepare.h>")
  set(expected "${include_message}")
elseif(CASE STREQUAL "dotted_include")
  set(plant "engine/Armies.cpp" "#include \"engine/../engine/Prepare.h\"")
  set(expected "${include_message}")
elseif(CASE STREQUAL "upward_call")
  # A ground header declares a routine of the choice floor and a position
  # unit calls it: every include is downward, the link is not.
  # (A list cannot hold a semicolon: "@" stands for it.)
  set(plant "engine/boards.h" "int32_t floor_probe()@"
            "engine/Prepare.cpp" "int32_t floor_probe() { return 1@ }"
            "engine/Armies.cpp" "int32_t floor_probe_caller() { return floor_probe()@ }")
  set(expected "engine/Armies \\(position\\) uses floor_probe\\(\\), defined by Prepare \\(choice\\): a link that runs up")
elseif(CASE STREQUAL "clean")
  set(plant "")
  set(expected "")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

# The scratch tree sits as the project does (engine/ beside build/release/),
# so the compiler cache knows its objects from the project's own build.
set(tree ${SCRATCH}/${CASE})
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree})
file(COPY ${SOURCE}/engine DESTINATION ${tree})
# The engine writes whole files through the replacing routine beneath it.
file(COPY ${SOURCE}/platform/core/replace_file.h ${SOURCE}/platform/core/replace_file.cpp
     DESTINATION ${tree}/platform/core)
file(WRITE ${tree}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.20)
project(floor_scratch LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -Wshadow -Werror)
add_library(platform_file STATIC platform/core/replace_file.cpp)
target_include_directories(platform_file PUBLIC ${PROJECT_SOURCE_DIR})
add_subdirectory(engine)
]=])
while(plant)
  list(POP_FRONT plant file line)
  string(REPLACE "@" ";" line "${line}")
  file(APPEND ${tree}/${file} "\n${line}\n")
endwhile()

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build/release -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} ${launcher}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(configured)
  message(FATAL_ERROR "the scratch tree does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}/build/release --target engine -j 3
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(expected STREQUAL "")
  if(failed)
    message(FATAL_ERROR "the engine as it stands fails the scratch build:\n${out}")
  endif()
elseif(NOT failed)
  message(FATAL_ERROR "the scratch build passed with the fault of ${CASE} planted")
elseif(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "the scratch build failed, but not on the fault of ${CASE}:\n${out}")
endif()
file(REMOVE_RECURSE ${tree})
