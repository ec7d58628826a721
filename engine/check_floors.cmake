cmake_policy(VERSION 3.20)
# The includes check of a module, run by the build before the module compiles
# (add_include_check in CMakeLists.txt). Every include of every file of the
# folder DIR is read: indented, with blanks or a comment after the #, or
# written with the digraph %:.
#   DENY  folders of the project (ROOT) that no include may reach: the
#         include is resolved beside the including file, then from ROOT;
#   FLOORS (the engine) the folders of its floors: every file stands in one
#         of them, and no include climbs out of the including file's folder
#         or names an absolute path: the floors' include folders, which hold
#         nothing above a floor or outside the engine, find the rest.
string(REPLACE "," ";" deny "${DENY}")
string(REPLACE "," ";" floors "${FLOORS}")
get_filename_component(DIR ${DIR} REALPATH)
get_filename_component(ROOT ${ROOT} REALPATH)
file(RELATIVE_PATH module ${ROOT} ${DIR})
list(JOIN deny "/ or " shown_deny)
set(errors "")
file(GLOB_RECURSE files LIST_DIRECTORIES false ${DIR}/*)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "^(CMakeLists\\.txt|.*\\.cmake|\\..*)$")
    continue()
  endif()
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(RELATIVE_PATH inside ${DIR} ${file})
  string(REGEX REPLACE "/.*" "" folder "${inside}")
  if(floors AND (inside STREQUAL folder OR NOT folder IN_LIST floors))
    string(APPEND errors "${shown}: on no floor; a unit stands in the folder of its floor\n")
  endif()
  file(STRINGS ${file} lines REGEX "(include|import)")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " bare "${line}")
    if(NOT bare MATCHES "^[ \t]*(#|%:)[ \t]*(include|import)")
      continue()
    endif()
    if(NOT bare MATCHES "^[ \t]*(#|%:)[ \t]*(include|import)[ \t]*([<\"])([^>\"]+)[>\"]")
      string(APPEND errors "${shown}: an include the check cannot read: ${line}\n")
      continue()
    endif()
    set(path "${CMAKE_MATCH_4}")
    if(floors AND (IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.(/|$)"))
      string(APPEND errors "${shown} includes ${path}: an engine file includes its headers by the "
             "names its floor's include folders find, not by a path out of its folder\n")
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    foreach(base IN ITEMS ${dir} ${ROOT})
      get_filename_component(target "${path}" ABSOLUTE BASE_DIR ${base})
      if(NOT EXISTS "${target}" OR IS_DIRECTORY "${target}")
        continue()
      endif()
      get_filename_component(target "${target}" REALPATH)
      file(RELATIVE_PATH target_shown ${ROOT} ${target})
      foreach(denied IN LISTS deny)
        if(target_shown MATCHES "^${denied}/")
          string(APPEND errors "${shown} includes ${target_shown} as ${line}: ${module}/ includes nothing of "
                 "${shown_deny}/\n")
        endif()
      endforeach()
      break()
    endforeach()
  endforeach()
endforeach()
if(errors)
  # Unwrapped, one fault a line, so that it reads (and greps) as written.
  message(NOTICE "Includes of ${module}/:\n${errors}")
  message(FATAL_ERROR "Includes of ${module}/: the check failed (above)")
endif()
file(TOUCH ${STAMP})
