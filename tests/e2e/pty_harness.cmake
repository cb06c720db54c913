# The pseudo-terminal harness, shared by the end-to-end tests and the
# benchmarks.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET GLOBAL vterm)
add_library(huepty STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_marks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_sequences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/east_asian_width.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/pty_spawn.cpp)
# The harness reads the terminal's cells back as UTF-8 with the console's
# own encoder (src/console/utf8.h, header only).
target_include_directories(huepty PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../support
  PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../src)
target_link_libraries(huepty PUBLIC PkgConfig::VTERM)
