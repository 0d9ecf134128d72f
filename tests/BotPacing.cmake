# The bot plays the first five minutes of a fresh game (the tutorial included) and the pacing
# of the first hotel's start must hold: the first purchase after the tutorial affordable within
# 20 s of control, and at least 3 purchases in its first 3 minutes; and every tap of the bot
# must have hit what it aimed at. A change of prices, rewards or speeds that breaks the start of
# the game fails here, and so does a control renamed or an area that cannot be tapped.
#   cmake -DHOTEL=<program> -DOUT=<folder> -P BotPacing.cmake
include("${CMAKE_CURRENT_LIST_DIR}/HotelRun.cmake")

file(REMOVE_RECURSE "${OUT}")
hotel_run(pacing "${OUT}/data" --bot --seconds 300 --bot-report "${OUT}/report.json")
file(READ "${OUT}/report.json" report)

string(JSON control GET "${report}" controlStart)
if(control STREQUAL "null")
  message(FATAL_ERROR "the tutorial never handed control to the bot\n${log}")
endif()
string(JSON affordable GET "${report}" hotels 0 firstAffordable)
string(JSON purchases GET "${report}" hotels 0 purchasesInThreeMinutes)
message(STATUS "control from ${control} s; first purchase affordable after ${affordable} s; "
               "${purchases} purchases in 3 minutes")
if(affordable STREQUAL "null" OR affordable GREATER 20)
  message(FATAL_ERROR "the first purchase was affordable after ${affordable} s, not within 20 s\n${log}")
endif()
string(JSON missed GET "${report}" taps missed)
if(NOT missed EQUAL 0)
  string(JSON misses GET "${report}" taps misses)
  message(FATAL_ERROR "${missed} taps of the bot hit nothing: ${misses}\n${log}")
endif()
if(purchases LESS 3)
  message(FATAL_ERROR "${purchases} purchases in the first 3 minutes, not at least 3\n${log}")
endif()
