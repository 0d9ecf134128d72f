# Plays the game headless with input scripts that press the panels' controls by name, then
# reads the save each run wrote:
#   buy:    a fresh game past the tutorial; a tap on the locked Room 2 opens its unlock panel, the
#           room is built (40 of the 60 the game starts with), in the upgrade panel that follows
#           its lamp is bought (20), the panel is closed.
#   unlock: from a save with 1000 money; a tap on the locked Room 3 opens the unlock panel, the
#           room is built (120), its upgrade panel follows, its bed is raised (100), closed.
#   highest: from a save whose first generator is at the highest level, with the most money a
#           record holds; the energy room's panel opens, a press on its button buys nothing.
#   cmake -DHOTEL=<program> -DFIXTURES=<tests/fixtures> -DOUT=<folder> -P PanelPurchases.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

function(play run script seconds)
  set(folder "${OUT}/${run}")
  file(REMOVE_RECURSE "${folder}")
  if(ARGN)
    file(MAKE_DIRECTORY "${folder}/saves")
    file(COPY_FILE "${ARGN}" "${folder}/saves/save.json")
  endif()
  hotel_run(${run} "${folder}" --seconds ${seconds} --input "${script}"
            --screenshot "${OUT}/${run}.png")
  set(save "${save}" PARENT_SCOPE)
endfunction()

play(buy "${FIXTURES}/input/build-room.json" 6.5 "${FIXTURES}/saves/tutorial-passed.json")
item_levels("Room 2" room2)
string(JSON money GET "${save}" Money)
message(STATUS "buy: Room 2 at ${room2}, ${money} money")
if(NOT room2 STREQUAL "1;1")
  message(FATAL_ERROR "buy: Room 2's items are ${room2}, expected built with its bed and lamp at 1")
endif()

play(unlock "${FIXTURES}/input/unlock-room.json" 7 "${FIXTURES}/saves/rich.json")
item_levels("Room 3" room3)
string(JSON money GET "${save}" Money)
message(STATUS "unlock: Room 3 at ${room3}, ${money} money")
if(NOT room3 STREQUAL "2;0")
  message(FATAL_ERROR "unlock: Room 3's items are ${room3}, expected built with its bed at 2")
endif()
if(money LESS 780 OR money GREATER 830)
  message(FATAL_ERROR "unlock: ${money} money left, expected 1000 - 120 - 100 plus a few payments")
endif()

play(highest "${FIXTURES}/input/buy-generator.json" 5 "${FIXTURES}/saves/highest-generator.json")
item_levels("Energy Room" generators)
string(JSON money GET "${save}" Money)
message(STATUS "highest: Energy Room at ${generators}, ${money} money")
expect("highest: the generators" "${generators}" "2147483646;0")
expect("highest: the money" "${money}" "2147483647")
