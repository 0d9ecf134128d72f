# Plays the game headless twice with one seed, for the same simulated time: once tapping the
# first room's tips marker (the input script), once without. The tap must have collected the
# tips that the other run still has waiting, and the save of the tapping run must hold that
# much more money.
#   cmake -DHOTEL=<program> -DSCRIPT=<input script> -DSAVE=<record> -DOUT=<folder>
#         -P TapCollectsTips.cmake
foreach(run tap still)
  set(folder "${OUT}/${run}")
  file(REMOVE_RECURSE "${folder}")
  # Past the tutorial, which would otherwise hold every other area's taps.
  file(MAKE_DIRECTORY "${folder}/saves")
  file(COPY_FILE "${SAVE}" "${folder}/saves/save.json")
  set(args --headless --seed 1 --fixed-dt 0.0166667 --seconds 15 --data-dir "${folder}"
           --state-out "${folder}/state.json")
  if(run STREQUAL "tap")
    list(APPEND args --input "${SCRIPT}" --screenshot "${OUT}/tips-collected.png")
  endif()
  execute_process(COMMAND "${HOTEL}" ${args} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "hotel ${args} exited with ${result}")
  endif()
  file(READ "${folder}/saves/save.json" save)
  string(JSON money_${run} GET "${save}" Money)
  file(READ "${folder}/state.json" state)
  string(JSON room_${run} GET "${state}" hotel rooms 0 name)
  string(JSON waiting_${run} GET "${state}" hotel rooms 0 tips)
  string(JSON collected_${run} GET "${state}" stats tipsCollected)
endforeach()

message(STATUS "without the tap: ${waiting_still} waiting in ${room_still}, ${money_still} saved; "
               "with it: ${collected_tap} collected, ${money_tap} saved")
math(EXPR expected "${money_still} + ${waiting_still}")
if(waiting_still LESS_EQUAL 0)
  message(FATAL_ERROR "no tips were waiting in ${room_still} at the end of the run")
endif()
if(NOT collected_tap EQUAL waiting_still OR NOT waiting_tap EQUAL 0)
  message(FATAL_ERROR "the tap collected ${collected_tap} and left ${waiting_tap}; "
                      "${waiting_still} were waiting")
endif()
if(NOT money_tap EQUAL expected)
  message(FATAL_ERROR "the save holds ${money_tap}, expected ${expected}")
endif()
