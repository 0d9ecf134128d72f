# The bot plays the hours of the README's balance table, and its goals must hold: an hour of a
# fresh game, which must reach the second hotel within 30 to 60 minutes, and an hour from a save
# just moved on to the second hotel (level-1.json). In the hotel played from its start, each
# time: the first purchase affordable within 20 s, at least 3 purchases in the first 3 minutes,
# no wait with nothing affordable of a minute in the first 15 minutes or of 5 minutes over the
# stay (the first hotel) or the first hour (the second), at least 3 waits for energy that an
# energy purchase ended, and every item bought at least once. A change of the level data that
# lets energy stop mattering, leaves an item never bought or stretches the way to the second
# hotel fails here.
#   cmake -DHOTEL=<program> -DFIXTURES=<tests/fixtures> -DOUT=<folder> -P BotBalance.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

# check_hotel(<run> <report> <hotel index in the report> <longest wait member>)
function(check_hotel run report index wait)
  string(JSON figures GET "${report}" hotels ${index})
  string(JSON affordable GET "${figures}" firstAffordable)
  string(JSON purchases GET "${figures}" purchasesInThreeMinutes)
  string(JSON early GET "${figures}" longestWaitInFifteenMinutes length)
  string(JSON longest GET "${figures}" ${wait} length)
  string(JSON energy GET "${figures}" energyWaitsFreed)
  string(JSON never GET "${figures}" neverBought)
  string(JSON unbought LENGTH "${figures}" neverBought)
  message(STATUS "${run}: first purchase affordable after ${affordable} s, ${purchases} purchases "
                 "in 3 minutes, waits of ${early} s (15 minutes) and ${longest} s, ${energy} waits "
                 "for energy freed, never bought: ${never}")
  if(affordable STREQUAL "null" OR affordable GREATER 20)
    message(FATAL_ERROR "${run}: the first purchase was affordable after ${affordable} s\n${log}")
  endif()
  if(purchases LESS 3)
    message(FATAL_ERROR "${run}: ${purchases} purchases in the first 3 minutes\n${log}")
  endif()
  if(NOT early LESS 60 OR NOT longest LESS 300)
    message(FATAL_ERROR "${run}: waits with nothing affordable of ${early} s and ${longest} s\n${log}")
  endif()
  if(energy LESS 3)
    message(FATAL_ERROR "${run}: ${energy} waits for energy that an energy purchase ended\n${log}")
  endif()
  if(NOT unbought EQUAL 0)
    message(FATAL_ERROR "${run}: items never bought: ${never}\n${log}")
  endif()
endfunction()

file(REMOVE_RECURSE "${OUT}")
hotel_run(fresh "${OUT}/fresh" --bot --seconds 3600 --bot-report "${OUT}/fresh.json")
file(READ "${OUT}/fresh.json" report)
check_hotel(fresh "${report}" 0 longestWait)
string(JSON reached GET "${report}" hotels 0 nextHotelReached)
message(STATUS "fresh: the second hotel reached after ${reached} s")
if(reached STREQUAL "null" OR reached LESS 1800 OR reached GREATER 3600)
  message(FATAL_ERROR "fresh: the second hotel reached after ${reached} s, not in 30 to 60 minutes\n${log}")
endif()
string(JSON missed GET "${report}" taps missed)
expect("fresh: taps that hit nothing" "${missed}" "0")

file(MAKE_DIRECTORY "${OUT}/second/saves")
file(COPY_FILE "${FIXTURES}/saves/level-1.json" "${OUT}/second/saves/save.json")
hotel_run(second "${OUT}/second" --bot --seconds 3600 --bot-report "${OUT}/second.json")
file(READ "${OUT}/second.json" report)
check_hotel(second "${report}" 0 longestWaitInFirstHour)
string(JSON missed GET "${report}" taps missed)
expect("second: taps that hit nothing" "${missed}" "0")
