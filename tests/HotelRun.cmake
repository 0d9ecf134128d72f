# What the scripted program runs share: included by the CTest scripts that play the game.
#   hotel_run(<run> <data folder> [options...]): one headless run with seed 1 at 1/60 s; fails
#     with the program's output unless it exits 0; sets `save` (the text of the save it left)
#     and `log` (its output) in the caller.
#   item_levels(<area> <out>): the levels of the area's first two items in `save`, as a list,
#     or "locked" while the area's record holds no levels.
#   expect(<what> <actual> <wanted>): fails naming what differs, with the last run's output,
#     unless the two texts are equal.

function(hotel_run run folder)
  execute_process(COMMAND "${HOTEL}" --headless --seed 1 --fixed-dt 0.0166667 --data-dir "${folder}"
                          ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run}: hotel exited with ${result}\n${log}")
  endif()
  file(READ "${folder}/saves/save.json" save)
  set(save "${save}" PARENT_SCOPE)
  set(log "${log}" PARENT_SCOPE)
endfunction()

function(item_levels area out)
  string(JSON count LENGTH "${save}" UpgradableDatas)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON id GET "${save}" UpgradableDatas ${i} ID)
    if(id STREQUAL area)
      string(JSON type TYPE "${save}" UpgradableDatas ${i} Parts)
      if(NOT type STREQUAL "ARRAY")
        set(${out} "locked" PARENT_SCOPE)
        return()
      endif()
      string(JSON levels GET "${save}" UpgradableDatas ${i} Parts)
      string(JSON first GET "${levels}" 0)
      string(JSON second GET "${levels}" 1)
      set(${out} "${first};${second}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no ${area} in the save")
endfunction()

function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: ${actual}, expected ${wanted}\n${log}")
  endif()
endfunction()
