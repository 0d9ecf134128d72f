# The program's reliability runs: a replay of a recorded session (app/Replay; recorded again
# with tools/record-replay.sh) and the monkey (app/Monkey) from a fresh record and from one in
# the second hotel.
add_test(NAME hotel_replays_the_first_ten_minutes
         COMMAND hotel --replay ${CMAKE_SOURCE_DIR}/tests/fixtures/replays/first-ten-minutes.json)
set_tests_properties(hotel_replays_the_first_ten_minutes PROPERTIES
                     PASS_REGULAR_EXPRESSION "replay: every checksum matched"
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# Ten simulated minutes each; two under the sanitizers, whose frames with the monkey's checks
# are some twenty times slower.
if(HOTEL_SANITIZE)
  set(HOTEL_MONKEY_SECONDS 120 CACHE STRING "Simulated seconds of each monkey run")
else()
  set(HOTEL_MONKEY_SECONDS 600 CACHE STRING "Simulated seconds of each monkey run")
endif()
foreach(run "fresh;tutorial-passed;1" "second_hotel;second-hotel;2")
  list(GET run 0 name)
  list(GET run 1 save)
  list(GET run 2 seed)
  add_test(NAME hotel_monkey_${name}
           COMMAND ${CMAKE_COMMAND} -DHOTEL=$<TARGET_FILE:hotel>
                   -DSAVE=${CMAKE_SOURCE_DIR}/tests/fixtures/saves/${save}.json -DSEED=${seed}
                   -DSECONDS=${HOTEL_MONKEY_SECONDS}
                   -DOUT=${CMAKE_BINARY_DIR}/monkey/${name} -P ${CMAKE_SOURCE_DIR}/tests/MonkeyRun.cmake)
  set_tests_properties(hotel_monkey_${name} PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
