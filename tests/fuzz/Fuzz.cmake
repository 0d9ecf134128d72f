# The fuzz targets of tests/fuzz, each `name:Source` with the seed files of its corpus.
#  - In a clang build with HOTEL_FUZZ=ON (tools/test.sh makes build/fuzz): one libFuzzer
#    program per target, fuzz_<name>, and a CTest test each that fuzzes it for
#    HOTEL_FUZZ_SECONDS from its seeds, its regression inputs and the corpus it grew before.
#  - In every build with the tests: one replayer, fuzz_replay, and a CTest test per target that
#    runs it on every input in tests/fuzz/regressions/<name>/ and on the seeds.
set(HOTEL_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz test fuzzes its target [s]")
set(fuzz_targets save:SaveTarget scene:SceneTarget input_script:InputScriptTarget
                 skeleton:SkeletonTarget animator:AnimatorTarget)
set(fuzz_seeds_save tests/fixtures/saves/*.json)
set(fuzz_seeds_scene assets/build.json assets/scenes/*.json assets/templates/*.json
                     assets/data/*.json tests/fixtures/world/*/*.json
                     tests/fixtures/scenes/good/*/*.json tests/fixtures/scenes/broken/*/*.json)
set(fuzz_seeds_input_script tests/fixtures/input/*.json assets/demo-tap.json
                            assets/popup-demo-input.json)
set(fuzz_seeds_skeleton assets/skeletons/*.json tests/fixtures/skeleton/*.json
                        tests/fixtures/world/skeletons/*.json)
set(fuzz_seeds_animator assets/data/EnergyAlertAnimator.json)

set(fuzz_replay_sources tests/fuzz/FuzzReplay.cpp tests/fuzz/FuzzTarget.cpp)
if(HOTEL_FUZZ)
  enable_testing()
  add_custom_target(fuzz_targets)
endif()
foreach(entry ${fuzz_targets})
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(APPEND fuzz_replay_sources tests/fuzz/${source}.cpp)
  list(TRANSFORM fuzz_seeds_${name} PREPEND ${CMAKE_SOURCE_DIR}/)
  file(GLOB seeds_${name} CONFIGURE_DEPENDS ${fuzz_seeds_${name}})
  set(regressions ${CMAKE_SOURCE_DIR}/tests/fuzz/regressions/${name})
  if(HOTEL_FUZZ)
    add_executable(fuzz_${name} tests/fuzz/${source}.cpp tests/fuzz/FuzzTarget.cpp)
    target_link_libraries(fuzz_${name} PRIVATE game engine)
    target_compile_definitions(fuzz_${name} PRIVATE HOTEL_LIBFUZZER
                                                    HOTEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
    # libFuzzer reads folders whole: the seeds are copied into one of their own, one folder
    # per source folder so that files of one name stay apart.
    set(seed_root ${CMAKE_BINARY_DIR}/fuzz-seeds/${name})
    file(REMOVE_RECURSE ${seed_root})
    foreach(seed ${seeds_${name}})
      cmake_path(GET seed PARENT_PATH folder)
      string(MD5 folder_id "${folder}")
      file(COPY ${seed} DESTINATION ${seed_root}/${folder_id})
    endforeach()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} ${CMAKE_BINARY_DIR}/fuzz-artifacts)
    add_test(NAME fuzz_${name}
             COMMAND fuzz_${name} -max_total_time=${HOTEL_FUZZ_SECONDS} -timeout=10
                     -print_final_stats=1
                     -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${name}-
                     ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} ${seed_root} ${regressions})
  endif()
  if(HOTEL_TESTS)
    add_test(NAME fuzz_regressions_${name}
             COMMAND fuzz_replay ${name} ${regressions} ${seeds_${name}})
  endif()
endforeach()

if(HOTEL_TESTS)
  add_executable(fuzz_replay ${fuzz_replay_sources})
  target_link_libraries(fuzz_replay PRIVATE game engine hotel_warnings)
  target_compile_definitions(fuzz_replay PRIVATE HOTEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
