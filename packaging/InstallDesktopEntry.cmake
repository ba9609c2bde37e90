# Runs at install time, when the prefix is known: writes the desktop entry with the absolute
# path of the installed launcher and installs it. Expects TEMPLATE (the .desktop.in) and
# WORK_FILE (where to write the entry before it is installed).
set(launcher "${CMAKE_INSTALL_PREFIX}/bin/vexlo-puzzle")

# Exec quotes a path that holds a reserved character, escaping ", `, $ and \ inside the quotes;
# the entry's own string escapes then double every backslash, and a % is written as %%.
set(argument "${launcher}")
if(argument MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\"" "\\\"" argument "${argument}")
  string(REPLACE "`" "\\`" argument "${argument}")
  string(REPLACE "$" "\\$" argument "${argument}")
  set(argument "\"${argument}\"")
endif()
string(REPLACE "\\" "\\\\" argument "${argument}")
string(REPLACE "%" "%%" argument "${argument}")
set(PUZZLE_DESKTOP_EXEC "${argument}")
# TryExec is a plain string: only its backslashes are escaped.
string(REPLACE "\\" "\\\\" PUZZLE_DESKTOP_TRY_EXEC "${launcher}")

configure_file("${TEMPLATE}" "${WORK_FILE}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${WORK_FILE}")
