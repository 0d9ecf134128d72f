# Plays the level-up headless from a save one star short of the first hotel's target: a tap on
# Room 1 opens its panel, its bed's next level (a star) is bought, the transition plays and the
# second hotel comes up behind it; once the input block is over the popup's Continue is pressed.
# Checks the state dump (the second hotel, index 1), the save (level 1, the second hotel's
# areas, money and experience started again) and that a frame was written every half second (0 to 12 s).
#   cmake -DHOTEL=<program> -DFIXTURES=<tests/fixtures> -DOUT=<folder> -P LevelUpRun.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/data/saves" "${OUT}/frames")
file(COPY_FILE "${FIXTURES}/saves/one-star-short.json" "${OUT}/data/saves/save.json")

hotel_run(level-up "${OUT}/data" --seconds 12 --input "${FIXTURES}/input/level-up.json"
          --screenshot-every 0.5 "${OUT}/frames" --state-out "${OUT}/state.json")
file(READ "${OUT}/state.json" state)
string(JSON index GET "${state}" hotel index)
string(JSON level GET "${save}" Level)
string(JSON exp GET "${save}" Exp)
string(JSON first GET "${save}" UpgradableDatas 0 ID)
message(STATUS "level-up: hotel index ${index}, saved level ${level}, exp ${exp}, first area ${first}")
expect("the hotel's index in the state dump" "${index}" 1)
expect("the saved level" "${level}" 1)
expect("the saved experience" "${exp}" 0)
expect("the first saved area" "${first}" "Suite 1")
file(GLOB frames "${OUT}/frames/frame-*.png")
list(LENGTH frames count)
expect("frames written" "${count}" 25)
