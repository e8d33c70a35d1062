# The real home of whoever runs the test suite, before and after the run (cmake -P):
#
#   cmake -DSTEP=before -DHOMES=<build>/test_homes -DNAMES=<file> -P TelvarionRealHome.cmake
#       makes the tests' homes ready, one for each test the file names, and notes what the real
#       home's per-user folders hold;
#   cmake -DSTEP=after -DHOMES=<build>/test_homes -P TelvarionRealHome.cmake
#       fails, naming them, when the run left something there that was not there before: a
#       folder named after a test program, or one of the program's own.
#
# Only names the suite could make are looked at, and only what is new: the user may use the
# home meanwhile, and run the program too (whose folders change, but are not made anew).
cmake_minimum_required(VERSION 3.25)

if(NOT HOMES OR NOT STEP)
  message(FATAL_ERROR "STEP and HOMES are needed")
endif()
set(before_file ${HOMES}/real_home_before.txt)

# The folders where per-user files go, as the environment names them or by default.
set(home "$ENV{HOME}")
set(folders ${home} ${home}/.cache ${home}/.config ${home}/.local/share ${home}/.local/state)
foreach(variable XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME)
  if(DEFINED ENV{${variable}} AND NOT "$ENV{${variable}}" STREQUAL "")
    list(APPEND folders "$ENV{${variable}}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
# A run whose own home is the tests' homes has nothing to compare.
cmake_path(IS_PREFIX HOMES "${home}" NORMALIZE inside_homes)
if(home STREQUAL "" OR inside_homes)
  message(STATUS "No real home to look at")
  return()
endif()

# Names of the suite's making: the programs of the tests and benchmarks (Qt names a program's
# folders after it), and the names the program and its tests give themselves.
set(test_patterns "tst_*" "*_test" "*_bench")
set(own_patterns "Marlowane" "Telvarion" "telvarion*" "Kelvosta Hub" "Dunmoor Networks LLC")

function(entries_matching folder patterns out)
  set(found)
  foreach(pattern ${patterns})
    file(GLOB matches LIST_DIRECTORIES true "${folder}/${pattern}" "${folder}/.${pattern}")
    list(APPEND found ${matches})
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(patterns ${test_patterns} ${own_patterns})
set(found)
foreach(folder ${folders})
  entries_matching("${folder}" "${patterns}" entries)
  list(APPEND found ${entries})
endforeach()

if(STEP STREQUAL "before")
  if(NAMES AND EXISTS ${NAMES})
    file(STRINGS ${NAMES} tests)
    foreach(test ${tests})
      file(MAKE_DIRECTORY ${HOMES}/${test})
    endforeach()
  endif()
  file(MAKE_DIRECTORY ${HOMES}/runtime)
  file(CHMOD ${HOMES}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  string(REPLACE ";" "\n" listed "${found}")
  file(WRITE ${before_file} "${listed}\n")
  return()
endif()

if(NOT EXISTS ${before_file})
  message(FATAL_ERROR "test_homes_ready did not run before")
endif()
file(STRINGS ${before_file} present)
set(left)
foreach(entry ${found})
  if(NOT entry IN_LIST present)
    list(APPEND left "${entry}")
  endif()
endforeach()

if(left)
  string(REPLACE ";" "\n  " named "${left}")
  message(FATAL_ERROR "The test run left these in the real home (${home}), outside the tests' homes:\n  ${named}")
endif()
message(STATUS "The real home (${home}) holds nothing the run left")
