# Runs at install time: writes the menu entry with Exec naming the installed program, and
# installs it. The path is quoted and escaped as the Desktop Entry format asks whenever it holds
# more than plain characters.
set(_program "${CMAKE_INSTALL_PREFIX}/${QUELLBOX_BINDIR}/quellbox")
if(_program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(QUELLBOX_EXEC "${_program}")
else()
  # Inside the quotes ", `, $ and \ take a backslash and % is doubled; then the whole value is
  # escaped as any desktop-entry string, which doubles every backslash.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _quoted "${_program}")
  string(REPLACE "%" "%%" _quoted "${_quoted}")
  string(REPLACE "\\" "\\\\" QUELLBOX_EXEC "\"${_quoted}\"")
endif()
configure_file("${QUELLBOX_DESKTOP_TEMPLATE}" "${QUELLBOX_DESKTOP_WORK_DIR}/me.kelmor.quellbox.desktop" @ONLY)
file(INSTALL "${QUELLBOX_DESKTOP_WORK_DIR}/me.kelmor.quellbox.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUELLBOX_DATADIR}/applications")
