# The browser build: the same engine, game and assets as the desktop program, compiled to
# WebAssembly by emscripten, drawn with WebGL, one frame per animation frame of the page.
# Configured by tools/web.sh with emcmake and HOTEL_WEB_DEPS, the folder tools/web-deps.sh
# fills with SDL2, SDL2_image, SDL2_ttf (and freetype), SDL2_mixer, Recast and Detour.

set(HOTEL_WEB_DEPS "" CACHE PATH "The browser build's libraries (tools/web-deps.sh)")
if(NOT IS_DIRECTORY "${HOTEL_WEB_DEPS}/lib")
  message(FATAL_ERROR "HOTEL_WEB_DEPS must name the folder tools/web-deps.sh prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HOTEL_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${HOTEL_WEB_DEPS}")

# Header-only libraries from the host's Debian packages, seen through a folder of their own:
# /usr/include itself holds the host's C library, which must not shadow emscripten's.
find_path(NLOHMANN_JSON_HOST_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
find_path(TWEENY_HOST_DIR tweeny/tweeny.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
file(CREATE_LINK ${NLOHMANN_JSON_HOST_DIR}/nlohmann ${host_headers}/nlohmann SYMBOLIC)
file(CREATE_LINK ${TWEENY_HOST_DIR}/tweeny ${host_headers}/tweeny SYMBOLIC)
set(NLOHMANN_JSON_INCLUDE_DIR ${host_headers})
set(TWEENY_INCLUDE_DIR ${host_headers})
# The one font the game uses, packed at the path the engine looks for it.
set(HOTEL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

set(web_lib ${HOTEL_WEB_DEPS}/lib)
set(web_libraries ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a
    ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a ${web_lib}/libDetour.a ${web_lib}/libRecast.a)
foreach(library ${web_libraries})
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "missing ${library}: run tools/web-deps.sh")
  endif()
endforeach()

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE ${HOTEL_WEB_DEPS}/include
  ${HOTEL_WEB_DEPS}/include/SDL2 ${HOTEL_WEB_DEPS}/include/recastnavigation)
target_link_libraries(web_deps INTERFACE ${web_libraries})

add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE ${NLOHMANN_JSON_INCLUDE_DIR})

# C++ exceptions carry the game's errors; libc++ has coroutines only in their experimental form.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PRIVATE ${TWEENY_INCLUDE_DIR})
target_link_libraries(engine PUBLIC web_json PRIVATE hotel_warnings web_deps)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine PRIVATE hotel_warnings)

# The page's program: the game's world, one frame per animation frame.
add_executable(hotel app/Web/WebMain.cpp)
target_link_libraries(hotel PRIVATE game engine hotel_warnings web_deps)
target_compile_definitions(hotel PRIVATE HOTEL_ASSETS_DIR="/assets")
set_target_properties(hotel PROPERTIES SUFFIX ".js")
set(web_dir ${CMAKE_SOURCE_DIR}/web)
file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-functions.json
     "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(hotel PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  # SDL's audio and timers call these helpers of emscripten's own library.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "SHELL:--pre-js ${web_dir}/storage.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HOTEL_FONT}@${HOTEL_FONT}")
set_property(TARGET hotel APPEND PROPERTY LINK_DEPENDS ${web_dir}/storage.js)
