# Installs the menu entry with the absolute path of the installed program in its Exec line,
# written when it is installed (cmake --install --prefix P, or cpack), so that the entry
# starts the game whether or not the prefix's folder of programs is on PATH. Run by
# `cmake --install` with CMAKE_INSTALL_PREFIX set; the caller sets
#   KEYSTRIKE_DESKTOP_IN   the entry with @KEYSTRIKE_EXEC@ for its program
#   KEYSTRIKE_DESKTOP_OUT  where to write it in the build folder before installing it
#   KEYSTRIKE_GAMESDIR     the program's folder, relative to the prefix or absolute
#   KEYSTRIKE_DATADIR      the data folder (share), relative to the prefix or absolute
foreach(dir GAMESDIR DATADIR)
  if(IS_ABSOLUTE "${KEYSTRIKE_${dir}}")
    set(full_${dir} "${KEYSTRIKE_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${KEYSTRIKE_${dir}}")
  endif()
endforeach()
set(program "${full_GAMESDIR}/keystrike")

# The Desktop Entry rules: an argument with a space or a reserved character is quoted, and
# inside the quotes ", `, $ and \ take a backslash; then the value's own escapes double
# every backslash, and a % is written %%.
if(program MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
  set(KEYSTRIKE_EXEC "${program}")
else()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
  set(KEYSTRIKE_EXEC "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" KEYSTRIKE_EXEC "${KEYSTRIKE_EXEC}")
endif()
string(REPLACE "%" "%%" KEYSTRIKE_EXEC "${KEYSTRIKE_EXEC}")
if(KEYSTRIKE_EXEC MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix has a line break; a menu entry cannot name the program.")
endif()

configure_file("${KEYSTRIKE_DESKTOP_IN}" "${KEYSTRIKE_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE FILES "${KEYSTRIKE_DESKTOP_OUT}")
