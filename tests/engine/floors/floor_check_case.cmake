# One case of the engine's floors: a scratch project holding a copy of
# engine/, net/ and sound/ with one fault planted, configured and built as
# the project builds the engine (every floor's program) and checks the other
# two. The configuration or the build must fail, and say why.
#   -DSOURCE=<project root> -DSCRATCH=<folder> -DCASE=<name>
#   -DCXX=<compiler> [-DLAUNCHER=<ccache>] -DGENERATOR=<generator>
cmake_policy(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/floor_cases.cmake)
if(NOT CASE IN_LIST FLOOR_CASES)
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
set(plant ${FLOOR_CASE_${CASE}_PLANT})
set(expected "${FLOOR_CASE_${CASE}_EXPECTED}")

# The scratch tree sits as the project does (engine/ beside build/release/),
# so the compiler cache knows its objects from the project's own build.
set(tree ${SCRATCH}/${CASE})
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree})
# The folders above the engine are there for the faults that include them;
# the engine and the replacing routine beneath it are built, and the
# include checks of net/ and sound/.
foreach(folder IN ITEMS engine platform app net sound)
  file(COPY ${SOURCE}/${folder} DESTINATION ${tree})
endforeach()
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
# Only the include checks of net/ and sound/ are built: the libraries they
# link are not in the scratch project.
set(WITH_GUI OFF)
add_subdirectory(net)
add_subdirectory(sound)
]=])
while(plant)
  list(POP_FRONT plant file line)
  string(REPLACE "@" ";" line "${line}")
  string(REPLACE "%TREE%" "${tree}" line "${line}")
  file(APPEND ${tree}/${file} "\n${line}\n")
endwhile()

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build/release -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} ${launcher}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(failed ${configured})
if(NOT configured)
  # Every fault is reported, not only the first to finish.
  set(keep_going "")
  if(GENERATOR MATCHES "Ninja")
    set(keep_going -- -k 0)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}/build/release
                          --target engine_floor_links net_floors sound_floors -j 3 ${keep_going}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
endif()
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
