# SECONDS of the monkey (hotel --monkey) from a copy of a player record.
#   cmake -DHOTEL=<program> -DSAVE=<record> -DSEED=<n> -DSECONDS=<s> -DOUT=<folder>
#         -P MonkeyRun.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/saves")
file(COPY_FILE "${SAVE}" "${OUT}/saves/save.json")
execute_process(COMMAND "${HOTEL}" --headless --fixed-dt 0.0166667 --seed 1 --seconds ${SECONDS}
                        --monkey ${SEED} --data-dir "${OUT}" --record "${OUT}/monkey.json"
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0 OR NOT output MATCHES "every check held")
  message(FATAL_ERROR "the monkey's run failed (exit ${result}); hotel --replay "
                      "${OUT}/monkey.json plays it again")
endif()
