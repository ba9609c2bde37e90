# Makes the Debian package from the build, unpacks it into a scratch root with dpkg -x and runs
# the game from there on Qt's offscreen platform, as a player who cannot write the program's
# folder: the champions table must land in that player's data folder. Checks the package's
# files, its dependencies and its AppStream metainfo too. Expects BUILD_DIR, APPSTREAMCLI and
# APP_ID. As root the player is nobody (65534), since root writes anywhere; otherwise it is the
# test's own user, with the unpacked folders closed by chmod.
# Runs a command, failing the test when it fails; its output is left in `output`. A program
# that stops at an error box never ends by itself: the time limit ends it.
set(time_limit 240)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output TIMEOUT ${time_limit})
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The scratch folders live in /tmp, which every user may reach.
run(mktemp -d /tmp/vexlo-package-XXXXXX)
string(STRIP "${output}" scratch)
file(CHMOD "${scratch}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

run(cpack -G DEB -B "${scratch}/out" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB package "${scratch}/out/vexlo-puzzle_*.deb")
if(NOT package)
  message(FATAL_ERROR "cpack made no package:\n${output}")
endif()

run(dpkg-deb -f "${package}" Depends)
set(depends "${output}")
foreach(needed libqt6widgets6 libqt6gui6 libjpeg62-turbo libchm1 libheif1 fonts-dejavu-core
               qt6-translations-l10n qt6-image-formats-plugins)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    message(SEND_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()

set(root "${scratch}/root")
run(dpkg -x "${package}" "${root}")
set(program_folder "${root}/usr/lib/vexlo-puzzle")
foreach(file usr/lib/vexlo-puzzle/vexlo-puzzle usr/lib/vexlo-puzzle/puzzle.chm
             usr/share/applications/${APP_ID}.desktop usr/share/metainfo/${APP_ID}.metainfo.xml
             usr/share/icons/hicolor/scalable/apps/vexlo-puzzle.svg
             usr/share/icons/hicolor/48x48/apps/vexlo-puzzle.png)
  if(NOT EXISTS "${root}/${file}")
    message(SEND_ERROR "not in the package: /${file}")
  endif()
endforeach()
file(READ_SYMLINK "${root}/usr/bin/vexlo-puzzle" link)
if(NOT link STREQUAL "../lib/vexlo-puzzle/vexlo-puzzle")
  message(SEND_ERROR "/usr/bin/vexlo-puzzle leads to '${link}'")
endif()
file(STRINGS "${root}/usr/share/applications/${APP_ID}.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=/usr/bin/vexlo-puzzle")
  message(SEND_ERROR "the desktop entry starts '${exec}'")
endif()
if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli not found: scripts/setup.sh test installs it")
endif()
run("${APPSTREAMCLI}" validate --no-net "${root}/usr/share/metainfo/${APP_ID}.metainfo.xml")

# The player: a home of their own, nothing of theirs in the program's folder.
set(home "${scratch}/home")
file(MAKE_DIRECTORY "${home}/runtime")
run(id -u)
if(output EQUAL 0)
  run(chown -R 65534:65534 "${home}")
  set(as_player setpriv --reuid=65534 --regid=65534 --clear-groups --)
else()
  file(CHMOD "${program_folder}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(as_player)
endif()
file(CHMOD "${home}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(time_limit 60)
run(${as_player} ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME --unset=XDG_STATE_HOME
    --unset=DISPLAY "HOME=${home}" "XDG_RUNTIME_DIR=${home}/runtime" QT_QPA_PLATFORM=offscreen
    VEXLO_PUZZLE_QUIT_AFTER_START=1 "${root}/usr/bin/vexlo-puzzle")

set(table "${home}/.local/share/vexlo-puzzle/result.txt")
if(NOT EXISTS "${table}")
  message(SEND_ERROR "no champions table in the player's data folder; the program said:\n${output}")
else()
  file(READ "${table}" text HEX)
  # Three lines "86400 24:59:59 Неизвестный солдат" in Windows-1251, each ended by CR LF.
  string(REPEAT "38363430302032343a35393a353920cde5e8e7e2e5f1f2edfbe920f1eeebe4e0f20d0a" 3
         expected)
  if(NOT text STREQUAL expected)
    message(SEND_ERROR "the player's champions table reads ${text}")
  endif()
endif()
if(EXISTS "${program_folder}/result.txt")
  message(SEND_ERROR "a champions table was written beside the program")
endif()
if(output MATCHES "QFont|Cannot|could not|failed")
  message(SEND_ERROR "the program complained:\n${output}")
endif()

file(CHMOD "${program_folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE_RECURSE "${scratch}")
