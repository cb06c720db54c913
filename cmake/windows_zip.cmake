# The Windows download, run as a script by the windows-zip target: both
# programs, README and the copyright file as plain text with Windows line
# ends, and the man pages as text, in one folder of a zip file.
#   cmake -DZIP=... -DSOURCE=... -DSTAGE=... -DVERSION=... -DPROGRAMS=a.exe;b.exe -P windows_zip.cmake
set(folder huecrafterium-${VERSION}-windows-x64)
set(top ${STAGE}/${folder})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${top})

# `text` to `name` in the folder, every line ended with CR LF.
function(write_windows_text name text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${top}/${name} "${text}")
endfunction()

foreach(program ${PROGRAMS})
  file(COPY ${program} DESTINATION ${top})
endforeach()
file(READ ${SOURCE}/README.md readme)
write_windows_text(README.txt "${readme}")
file(READ ${SOURCE}/packaging/copyright copyright)
write_windows_text(COPYRIGHT.txt "${copyright}")
foreach(page huecrafterium huecol)
  # Plain text: no escape sequences, no overstriking for bold or underline.
  execute_process(
    COMMAND groff -man -Tutf8 -P-cbou ${SOURCE}/man/${page}.1
    OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "groff could not render man/${page}.1 (Debian: groff-base)")
  endif()
  write_windows_text(${page}.txt "${text}")
endforeach()

file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder}
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not make ${ZIP}")
endif()
