# The Windows download, run as a script by the windows-zip target: both
# programs, the README for Windows, the copyright file, and the man pages
# as Windows help texts, in one folder of a zip file. Every text has CR LF
# line ends, and a UTF-8 byte-order mark unless it is plain ASCII: Notepad
# before Windows 10 1903 takes UTF-8 without one for the ANSI code page.
#   cmake -DZIP=... -DSOURCE=... -DSTAGE=... -DVERSION=... -DPROGRAMS=a.exe;b.exe -P windows_zip.cmake
set(folder huecrafterium-${VERSION}-windows-x64)
set(top ${STAGE}/${folder})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${top})

string(ASCII 239 187 191 utf8_mark)

# `text` to `name` in the folder, every line ended with CR LF; with the
# byte-order mark when `mark` is set.
function(write_windows_text name text mark)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(mark)
    set(text "${utf8_mark}${text}")
  endif()
  file(WRITE ${top}/${name} "${text}")
endfunction()

# The passage of README.md or a page of docs/ between "<!-- shared: NAME -->"
# and "<!-- end shared: NAME -->", without the line ends around it.
function(shared_passage readme name result)
  set(begin "<!-- shared: ${name} -->")
  set(end "<!-- end shared: ${name} -->")
  string(FIND "${readme}" "${begin}" from)
  string(FIND "${readme}" "${end}" to)
  if(from EQUAL -1 OR to LESS from)
    message(FATAL_ERROR "README.md and docs/*.md have no passage \"${name}\" between \"${begin}\" and \"${end}\", "
                        "which packaging/windows/README.md takes from it")
  endif()
  string(LENGTH "${begin}" skip)
  math(EXPR from "${from} + ${skip}")
  math(EXPR length "${to} - ${from}")
  string(SUBSTRING "${readme}" ${from} ${length} passage)
  string(REGEX REPLACE "^\n+" "" passage "${passage}")
  string(REGEX REPLACE "\n+$" "" passage "${passage}")
  set(${result} "${passage}" PARENT_SCOPE)
endfunction()

# The README for Windows: its own text, with each "<!-- from README.md:
# NAME -->" replaced by that passage of README.md or docs/; its notes to the
# writers (the lines that are only a comment) left out.
file(READ ${SOURCE}/README.md readme)
file(GLOB pages ${SOURCE}/docs/*.md)
list(SORT pages)
foreach(page ${pages})
  file(READ ${page} text)
  string(APPEND readme "\n${text}")
endforeach()
file(READ ${SOURCE}/packaging/windows/README.md windows_readme)
string(REGEX MATCHALL "<!-- from README.md: [a-z0-9-]+ -->" marks "${windows_readme}")
foreach(mark ${marks})
  string(REGEX REPLACE "<!-- from README.md: ([a-z0-9-]+) -->" "\\1" name "${mark}")
  shared_passage("${readme}" ${name} passage)
  string(REPLACE "${mark}" "${passage}" windows_readme "${windows_readme}")
endforeach()
string(REGEX REPLACE "(^|\n)<!--[^\n]*-->\n" "\\1" windows_readme "${windows_readme}")
if(windows_readme MATCHES "<!--")
  message(FATAL_ERROR "packaging/windows/README.md has a comment that is no \"from README.md\" mark")
endif()
write_windows_text(README.txt "${windows_readme}" ON)

file(READ ${SOURCE}/packaging/copyright copyright)
write_windows_text(COPYRIGHT.txt "${copyright}" OFF)

foreach(program ${PROGRAMS})
  file(COPY ${program} DESTINATION ${top})
endforeach()
foreach(page huecrafterium huecol)
  # Plain text (no escape sequences, no overstriking for bold or underline)
  # of the page's Windows form (-rW1).
  execute_process(
    COMMAND groff -man -Tutf8 -P-cbou -rW1 ${SOURCE}/man/${page}.1
    OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "groff could not render man/${page}.1 (Debian: groff-base)")
  endif()
  # A help text, not a manual page: without the page's header and footer
  # lines ("HUECOL(1)  User Commands  HUECOL(1)").
  string(FIND "${text}" "\n" header_end)
  math(EXPR header_end "${header_end} + 1")
  string(SUBSTRING "${text}" ${header_end} -1 text)
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(REGEX REPLACE "\n+[^\n]+\n*$" "\n" text "${text}")
  write_windows_text(${page}.txt "${text}" ON)
endforeach()

file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder}
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
