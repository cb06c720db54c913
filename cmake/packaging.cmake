# Man pages, the documents of the package, and the .deb that CPack makes of
# an install: both programs, both man pages, README with its pictures,
# copyright, changelog.
include(GNUInstallDirs)

set(HUE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/huecrafterium)

# Compressed as Debian keeps them, without a time stamp in the gzip header,
# so that the package is the same from every build.
function(hue_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(HUE_MAN_PAGES huecrafterium.1 huecol.1)
set(HUE_GZIPPED)
foreach(page ${HUE_MAN_PAGES})
  hue_gzip(${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  list(APPEND HUE_GZIPPED ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
hue_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
list(APPEND HUE_GZIPPED ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(huedocs ALL DEPENDS ${HUE_GZIPPED})

install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${HUE_DOC_DIR})
# The pages and pictures that README links, where its relative links find them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${HUE_DOC_DIR}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME huecrafterium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Huecrafterium developers")
set(CPACK_PACKAGE_CONTACT "The Huecrafterium developers <huecrafterium@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-scheme editor for the Kelvarnstoke finance program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Huecrafterium edits the 42 text colours with which the personal-finance
program Kelvarnstoke paints its income and expense lists, on an 80 x 50
text screen in a terminal, and writes them to Kelvarnstoke's 116-byte
colour file Kelvar.Col.

The package also holds huecol, which shows, checks, exports, imports,
changes and compares colour files from the shell and draws a scheme as an
HTML page.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES /build.*/ /\\\\.git/)
include(CPack)
