# The program's reliability runs: a replay of a recorded session (app/Replay; recorded again
# with tools/record-replay.sh) and the monkey (app/Monkey) from a fresh record and from one in
# the second hotel.
foreach(run "fresh;tutorial-passed;1" "second_hotel;second-hotel;2")
  list(GET run 0 name)
  list(GET run 1 save)
  list(GET run 2 seed)
  add_test(NAME hotel_monkey_${name}
           COMMAND ${CMAKE_COMMAND} -DHOTEL=$<TARGET_FILE:hotel>
                   -DSAVE=${CMAKE_SOURCE_DIR}/tests/fixtures/saves/${save}.json -DSEED=${seed}
                   -DOUT=${CMAKE_BINARY_DIR}/monkey/${name} -P ${CMAKE_SOURCE_DIR}/tests/MonkeyRun.cmake)
  set_tests_properties(hotel_monkey_${name} PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
