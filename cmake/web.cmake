# The browser build (Emscripten): smaller music, size-optimised code, the pictures and
# fonts packed into one preloaded file, the sounds into packs fetched after the first
# picture, and the page around it (see keystrike_web_app).

set(KEYSTRIKE_MUSIC_QUALITY 0.0 CACHE STRING "Vorbis quality of the music, 0 (small) to 1 (best)")
set(KEYSTRIKE_FONT_UNICODES ${CMAKE_CURRENT_SOURCE_DIR}/src/web/font_unicodes.txt)

# The download's size: every file of the game optimised for size and optimised again
# together at the link (its libraries are built the same way, tools/web/deps.sh), with the
# smaller of Emscripten's allocators. The floating point stays as everywhere else
# (-ffp-contract=off, no fast-math: see CMakeLists.txt), so replays verify across builds.
set(KEYSTRIKE_WEB_SIZE_FLAGS -Oz -flto)
add_compile_options(${KEYSTRIKE_WEB_SIZE_FLAGS})
add_link_options(${KEYSTRIKE_WEB_SIZE_FLAGS} -sMALLOC=emmalloc)

# The command line's errors are reported through exceptions, caught in options.cpp alone:
# only that file is compiled to catch them (catching everywhere made the wasm a tenth
# larger, 3 % compressed), and the program links the C++ library that throws and the runtime that catches.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/app/options.cpp PROPERTIES
                            COMPILE_OPTIONS -fexceptions)
add_link_options(-fexceptions)

# Debian's python3, which has Debian's fonttools (a python3 earlier on PATH may not).
find_program(KEYSTRIKE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${KEYSTRIKE_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
  message(FATAL_ERROR "${KEYSTRIKE_PYTHON} cannot import fontTools (Debian package python3-fonttools)")
endif()
set(KEYSTRIKE_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVu Sans is")

# SDL2 built outside emscripten's ports calls helpers of the JS library; programs that link
# it name them in this file (their names start with a dollar sign, which a shell would eat).
file(WRITE ${CMAKE_BINARY_DIR}/sdl-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# keystrike_web_app(TARGET): links TARGET as the browser's game and assembles the folder
# any static web server can serve, dist/, with its compressed copies.
function(keystrike_web_app target)
  set(data ${CMAKE_BINARY_DIR}/web-data)
  set(stamp ${data}/.stamp)
  file(GLOB_RECURSE pictures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures/*.svg)
  set(fonts)
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(out ${data}/fonts/${face}.ttf)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/fonts
      COMMAND ${KEYSTRIKE_PYTHON} -m fontTools.subset ${KEYSTRIKE_DEJAVU_DIR}/${face}.ttf
              --unicodes-file=${KEYSTRIKE_FONT_UNICODES} --no-hinting --desubroutinize
              --layout-features=kern,liga --output-file=${out}
      DEPENDS ${KEYSTRIKE_FONT_UNICODES}
      COMMENT "Subsetting ${face} to the game's letters")
    list(APPEND fonts ${out})
  endforeach()
  # The sounds are not preloaded: the first picture would wait for them. make_dist.py
  # packs them for the game to fetch once that picture shows (browser_runner.cpp).
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${data}/pictures ${data}/GameSounds
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures ${data}/pictures
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${pictures} ${fonts}
    COMMENT "Gathering the browser build's data")
  add_custom_target(${target}_data DEPENDS ${stamp})
  add_dependencies(${target} ${target}_data)

  # Linked before the libraries, so that their iconv and FreeType start are not.
  find_path(KEYSTRIKE_FREETYPE_INCLUDE ft2build.h PATH_SUFFIXES freetype2 REQUIRED)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/no_iconv.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/freetype_modules.cpp)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/freetype_modules.cpp
                              PROPERTIES INCLUDE_DIRECTORIES ${KEYSTRIKE_FREETYPE_INCLUDE})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
    # The page makes the WebGL context before the game starts (keystrike-page.js).
    -sGL_PREINITIALIZED_CONTEXT=1
    -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString] -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-helpers.json
    "SHELL:--preload-file ${data}@/" "SHELL:--exclude-file ${stamp}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp})
  set_target_properties(${target} PROPERTIES SUFFIX ".js")

  # The code in two parts: what the first frame runs, and the rest, which the page fetches
  # and compiles once that frame shows (keystrike-page.js; the game waits for it before its
  # second frame, browser_runner.cpp). The linker writes the whole program with its
  # functions' names (keystrike.wasm.orig) and a copy that records which functions run
  # (kept as keystrike-profiling.wasm for tools/web/first_frame_functions.py, which writes
  # the list of them); tools/web/split_code.py keeps the listed functions in keystrike.wasm
  # and moves the others into keystrike-late.wasm, neither with names.
  find_program(KEYSTRIKE_WASM_SPLIT wasm-split REQUIRED)  # Debian's binaryen
  set(first_frame_functions ${CMAKE_CURRENT_SOURCE_DIR}/src/web/first_frame_functions.txt)
  target_link_options(${target} PRIVATE -sSPLIT_MODULE=1 -Wno-experimental --profiling-funcs)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${first_frame_functions}
               ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/split_code.py)
  set(linked $<TARGET_FILE_DIR:${target}>/${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rename ${linked}.wasm ${linked}-profiling.wasm
    COMMAND ${KEYSTRIKE_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/split_code.py
            --wasm-split ${KEYSTRIKE_WASM_SPLIT} --list ${first_frame_functions}
            --whole ${linked}.wasm.orig --first ${linked}.wasm --late ${linked}-late.wasm
    COMMENT "Splitting the game's code at its first frame")

  set(page ${CMAKE_CURRENT_SOURCE_DIR}/src/web)
  file(GLOB page_files CONFIGURE_DEPENDS ${page}/*)
  # Assembled again only when an input changed: the linked game (its .js, .wasm and .data
  # are written together, the data again whenever the pictures or fonts change), the page
  # files, the sound packs' stamp, the pictures the icons are drawn from, make_dist.py. The
  # stamp sits beside dist/, which make_dist.py replaces whole; a dist/ removed by hand (its
  # sw.js gone) is assembled again too.
  set(dist_stamp ${CMAKE_BINARY_DIR}/dist.stamp)
  add_custom_command(OUTPUT ${dist_stamp} ${CMAKE_BINARY_DIR}/dist/sw.js
    COMMAND ${KEYSTRIKE_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/make_dist.py
            --page ${page} --game $<TARGET_FILE_DIR:${target}>/${target}
            --pictures ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures --sounds ${CMAKE_BINARY_DIR}/GameSounds
            --licence ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
            --copyright ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright
            --out ${CMAKE_BINARY_DIR}/dist
    COMMAND ${CMAKE_COMMAND} -E touch ${dist_stamp}
    DEPENDS ${target} ${page_files} ${pictures} ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/make_dist.py
            ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright
            ${KEYSTRIKE_SOUND_STAMP}
    COMMENT "Assembling dist/ (the page, the game, its data and sound packs, compressed copies)")
  add_custom_target(${target}_dist ALL DEPENDS ${dist_stamp})
endfunction()

# keystrike_node_tests(TARGET): links the unit tests to run under node, on the real file
# system (the build folder's sounds and the source's files, as natively), with node as
# the program that runs them (for ctest and for test discovery alike).
function(keystrike_node_tests target)
  find_program(KEYSTRIKE_NODE node REQUIRED)
  target_compile_options(${target} PRIVATE -fexceptions)  # GoogleTest reports through them
  # The tests draw with SDL's software renderer, which the game's own SDL leaves out: its
  # build with it (tools/web/deps.sh) comes first on the link line, so every SDL function
  # is taken from there.
  find_library(KEYSTRIKE_SDL2_FOR_TESTS NAMES SDL2-tests REQUIRED)
  target_link_libraries(${target} PRIVATE ${KEYSTRIKE_SDL2_FOR_TESTS})
  target_link_options(${target} PRIVATE
    -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    # Functions keep their names, for readable stacks of failures and allocation traces.
    --profiling-funcs
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-helpers.json)
  # node 20's own fetch makes emcc 3.1.6's loader fetch the .wasm instead of reading it.
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    CROSSCOMPILING_EMULATOR "${KEYSTRIKE_NODE};--no-experimental-fetch")
endfunction()
