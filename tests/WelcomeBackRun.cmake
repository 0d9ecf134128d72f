# Plays the welcome-back popup headless from the built hotel's save (2026-12-24 12:00 UTC):
#   back:     the clock at 15:20; the popup offers 3 h 20 min and a tap on Collect takes it: the
#             save holds the money and the clock's time.
#   headless: no clock: nothing is offered.
#   cmake -DHOTEL=<program> -DFIXTURES=<tests/fixtures> -DOUT=<folder> -P WelcomeBackRun.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

foreach(run back headless)
  file(REMOVE_RECURSE "${OUT}/${run}")
  file(MAKE_DIRECTORY "${OUT}/${run}/saves")
  file(COPY_FILE "${FIXTURES}/saves/built.json" "${OUT}/${run}/saves/save.json")
endforeach()

hotel_run(back "${OUT}/back" --seconds 4 --clock 2026-12-24T15:20:00.0000000Z
          --input "${FIXTURES}/input/welcome-collect.json")
if(NOT log MATCHES "welcome back: ([0-9]+) money for 12000 s away")
  message(FATAL_ERROR "back: no offer for 12000 s in the log\n${log}")
endif()
set(offered ${CMAKE_MATCH_1})
string(JSON money GET "${save}" Money)
string(JSON saved GET "${save}" SaveTime)
message(STATUS "back: ${offered} offered, ${money} money saved at ${saved}")
math(EXPR least "5400 + ${offered}")
if(money LESS least)
  message(FATAL_ERROR "back: ${money} money saved, expected at least ${least}")
endif()
expect("back: the save time" "${saved}" "2026-12-24T15:20:00.0000000Z")

hotel_run(headless "${OUT}/headless" --seconds 4 --input "${FIXTURES}/input/welcome-collect.json")
string(JSON money GET "${save}" Money)
message(STATUS "headless: ${money} money")
if(log MATCHES "welcome back" OR money GREATER 6400)
  message(FATAL_ERROR "headless: something was offered (${money} money)\n${log}")
endif()
