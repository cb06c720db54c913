# The editor as one web page, with emscripten: the program is linked to
# JavaScript and WebAssembly (emcc's own HTML step is not used), and
# make_page.py puts both, the WebAssembly gzipped, with the page's scripts
# and the screen font into huecrafterium.html.
set(HUE_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
set(HUE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf CACHE FILEPATH
  "The screen font embedded in the page (Debian: fonts-dejavu-core)")
if(NOT EXISTS ${HUE_WEB_FONT})
  message(FATAL_ERROR "The web page needs ${HUE_WEB_FONT} (Debian: fonts-dejavu-core)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# make_page.py keeps only the screen's glyphs of the font with fontTools and
# writes it as WOFF2 with brotli: Debian's python3 has them once installed,
# a python3 of its own first on the PATH may not.
set(HUE_PAGE_PYTHON ${Python3_EXECUTABLE})
foreach(python ${Python3_EXECUTABLE} /usr/bin/python3)
  execute_process(COMMAND ${python} -c "import fontTools.subset, brotli" RESULT_VARIABLE missing
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT missing)
    set(HUE_PAGE_PYTHON ${python})
    break()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "The web page needs fontTools and brotli for python3 (Debian: python3-fonttools python3-brotli)")
endif()

# Asyncify lets the key wait return to the browser; exceptions are on, as
# in the compile (CMakeLists.txt).
set_target_properties(huecrafterium PROPERTIES OUTPUT_NAME huecrafterium-program SUFFIX .js)
target_link_options(huecrafterium PRIVATE
  -fexceptions
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['hue_wait_for_input']"
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sINITIAL_MEMORY=16777216)

# The page's scripts, in the order they depend on each other; page.js last.
set(HUE_WEB_SCRIPTS
  ${HUE_WEB_DIR}/keys.js
  ${HUE_WEB_DIR}/layout.js
  ${HUE_WEB_DIR}/mouse.js
  ${HUE_WEB_DIR}/session_store.js
  ${HUE_WEB_DIR}/page_files.js
  ${HUE_WEB_DIR}/screen_view.js
  ${HUE_WEB_DIR}/input_queue.js
  ${HUE_WEB_DIR}/beeper.js
  ${HUE_WEB_DIR}/key_bar.js
  ${HUE_WEB_DIR}/inflate.js
  ${HUE_WEB_DIR}/program_loader.js
  ${HUE_WEB_DIR}/page.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/huecrafterium.html
  COMMAND ${HUE_PAGE_PYTHON} ${HUE_WEB_DIR}/make_page.py
    --template ${HUE_WEB_DIR}/page.html
    --font ${HUE_WEB_FONT}
    --font-licence ${HUE_WEB_DIR}/FONT-LICENCE.txt
    --characters ${CMAKE_SOURCE_DIR}/src/console/cp437.h
    --program $<TARGET_FILE:huecrafterium>
    --wasm $<TARGET_FILE_DIR:huecrafterium>/$<TARGET_FILE_BASE_NAME:huecrafterium>.wasm
    --output ${CMAKE_BINARY_DIR}/huecrafterium.html
    ${HUE_WEB_SCRIPTS}
  DEPENDS huecrafterium ${HUE_WEB_DIR}/make_page.py ${HUE_WEB_DIR}/page.html
    ${HUE_WEB_DIR}/FONT-LICENCE.txt ${HUE_WEB_FONT} ${HUE_WEB_SCRIPTS}
    ${CMAKE_SOURCE_DIR}/src/console/cp437.h
  COMMENT "Writing the web page huecrafterium.html"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/huecrafterium.html)
