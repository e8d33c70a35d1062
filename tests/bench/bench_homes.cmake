# Runs the start-up and the sign-in benchmarks once each, offscreen, as someone whose home is
# HOME_FOLDER and who set no XDG folders; fails, naming what, when a run left anything there.
#
#   cmake -DPYTHON=<python3> -DBENCH=<source>/bench -DBUILD=<build> -DHOME_FOLDER=<folder> -P bench_homes.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${HOME_FOLDER})
file(MAKE_DIRECTORY ${HOME_FOLDER})
foreach(bench "startup.py" "signin.py --contacts=")
  separate_arguments(arguments UNIX_COMMAND "${bench}")
  list(POP_FRONT arguments script)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${HOME_FOLDER} --unset=XDG_CONFIG_HOME
      --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME --unset=XDG_STATE_HOME
      ${PYTHON} ${BENCH}/${script} ${arguments} --build ${BUILD} --runs 1 --platforms offscreen
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "bench/${bench} failed (${result}):\n${output}")
  endif()
  file(GLOB_RECURSE left LIST_DIRECTORIES true "${HOME_FOLDER}/*" "${HOME_FOLDER}/.*")
  if(left)
    string(REPLACE ";" "\n  " named "${left}")
    message(FATAL_ERROR "bench/${bench} left in the home ${HOME_FOLDER}:\n  ${named}")
  endif()
  message(STATUS "bench/${bench}: ${output}")
endforeach()
