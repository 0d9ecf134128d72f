# Plays the first-run tutorial headless with an input script that taps the taught areas and
# presses the upgrade button by name, then checks the save, then plays on from that save:
#   cut:    a first run that ends during the tutorial keeps it unpassed, and the next run
#           plays it again;
#   first:  the whole tutorial: Room 1's bed raised twice, the first generator once, the
#           tutorial passed in the save;
#   again:  a run from that save does not play it.
# Every run of the first two starts from an empty data folder: a fresh record's money must
# cover the tutorial's three upgrades.
#   cmake -DHOTEL=<program> -DFIXTURES=<tests/fixtures> -DOUT=<folder> -P TutorialRun.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

function(play run seconds)
  hotel_run(${run} "${OUT}/data" --seconds ${seconds} --input "${FIXTURES}/input/tutorial.json"
            ${ARGN})
  set(save "${save}" PARENT_SCOPE)
  set(log "${log}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUT}")

play(cut 4)
string(JSON passed GET "${save}" TutorialPassed)
expect("cut: TutorialPassed" "${passed}" "OFF")
string(FIND "${log}" "tutorial: playing" playing)
if(playing LESS 0)
  message(FATAL_ERROR "cut: the first run did not play the tutorial\n${log}")
endif()
file(REMOVE_RECURSE "${OUT}/data")

play(first 14 --screenshot-every 0.5 "${OUT}/shots")
string(FIND "${log}" "tutorial: done" done)
if(done LESS 0)
  message(FATAL_ERROR "first: the tutorial did not end\n${log}")
endif()
string(JSON passed GET "${save}" TutorialPassed)
expect("first: TutorialPassed" "${passed}" "ON")
item_levels("Room 1" room1)
expect("first: Room 1's items" "${room1}" "3;0")
item_levels("Energy Room" energy)
expect("first: the generators" "${energy}" "3;0")
string(JSON money GET "${save}" Money)
message(STATUS "first: Room 1 at ${room1}, the generators at ${energy}, ${money} money")

play(again 6)
string(FIND "${log}" "tutorial: playing" playing)
if(NOT playing LESS 0)
  message(FATAL_ERROR "again: the tutorial was played again\n${log}")
endif()
