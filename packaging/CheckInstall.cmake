# Installs the build into a fresh prefix and checks that the game lands where a desktop and the
# game itself look for it. Expects BUILD_DIR, PREFIX (a folder name with a space in it, as home
# folders may have) and DESKTOP_FILE_VALIDATE.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()

set(expected
    lib/vexlo-puzzle/vexlo-puzzle
    lib/vexlo-puzzle/puzzle.chm
    share/applications/io.github.vexlo.Puzzle.desktop
    share/icons/hicolor/scalable/apps/vexlo-puzzle.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/vexlo-puzzle.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()

# The link in bin/ leads to the executable in the program's folder, beside the help file.
file(REAL_PATH "${PREFIX}/bin/vexlo-puzzle" launcher)
file(REAL_PATH "${PREFIX}/lib/vexlo-puzzle/vexlo-puzzle" program)
if(NOT launcher STREQUAL program)
  message(SEND_ERROR "bin/vexlo-puzzle leads to '${launcher}', not to '${program}'")
endif()

# The entry starts the installed program by its absolute path, quoted for the space.
set(entry "${PREFIX}/share/applications/io.github.vexlo.Puzzle.desktop")
file(STRINGS "${entry}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/vexlo-puzzle\"")
  message(SEND_ERROR "unexpected ${exec}")
endif()
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate not found: scripts/setup.sh installs it")
endif()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}" RESULT_VARIABLE result
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0 OR NOT report STREQUAL "")
  message(SEND_ERROR "the desktop entry does not validate:\n${report}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
