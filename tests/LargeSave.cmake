# Plays on from a save of a million short area records, far more than any hotel has, the first
# of them Room 1 with its bed at level 2: the record must load whole (no broken copy kept, the bed's
# level in the state dump), and the game's save after it holds that level. Run with a TIMEOUT:
# parsing such a file once took minutes.
#   cmake -DHOTEL=<program> -DOUT=<folder> -P LargeSave.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/saves")
set(records 1000000)
math(EXPR others "${records} - 1")
string(REPEAT "{\"ID\":\"E\",\"Parts\":[3]},\n" ${others} filler)
file(WRITE "${OUT}/saves/save.json"
     "{\"Version\": \"1.3\", \"Level\": 0, \"Money\": 77, \"Exp\": 0, \"TutorialPassed\": true,\n"
     "\"UpgradableDatas\": [{\"ID\": \"Room 1\", \"Parts\": [2]},\n${filler}"
     "{\"ID\":\"E\",\"Parts\":[3]}], \"SaveTime\": null}")
set(filler "")
execute_process(COMMAND "${HOTEL}" --headless --fixed-dt 0.0166667 --seconds 2 --data-dir "${OUT}"
                        --state-out "${OUT}/state.json" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "hotel exited with ${result}")
endif()
file(GLOB broken "${OUT}/saves/*.broken-*")
if(broken)
  message(FATAL_ERROR "the save was kept aside as broken: ${broken}")
endif()
file(READ "${OUT}/state.json" state)
string(JSON money GET "${state}" player Money)
string(JSON room GET "${state}" hotel areas 0 name)
string(JSON level GET "${state}" hotel areas 0 items 0 level)
if(NOT money EQUAL 77 OR NOT room STREQUAL "Room 1" OR NOT level EQUAL 2)
  message(FATAL_ERROR "the dump shows ${money} money and ${room}'s first item at ${level}")
endif()
# The game writes back the records of its own areas.
file(READ "${OUT}/saves/save.json" save)
string(JSON saved GET "${save}" UpgradableDatas 0 Parts 0)
if(NOT saved EQUAL 2)
  message(FATAL_ERROR "the save written back holds Room 1's first item at ${saved}")
endif()
