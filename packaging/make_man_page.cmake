# Writes the manual page (section 6) by asking the built game for it: `keystrike
# --man-page` prints the page in roff, made from the same option table as --help, so the
# page and the program cannot drift apart. The page is compressed as Debian wants it
# (gzip -9n: best compression, no name or time inside). Run as
#   cmake -DGAME=<program> -DGZIP=<gzip> -DOUT=<keystrike.6.gz> -P make_man_page.cmake
execute_process(COMMAND "${GAME}" --man-page
                OUTPUT_VARIABLE page ERROR_VARIABLE error RESULT_VARIABLE status)
string(REGEX REPLACE "\\.gz$" "" plain "${OUT}")
if(NOT status EQUAL 0 OR NOT page MATCHES "^(\\.\\\\\"[^\n]*\n)*\\.TH ")
  # A game without the option builds and runs; only the installation lacks its page, and
  # the package check fails on that (lintian: no-manual-page).
  string(STRIP "${error}" error)
  file(REMOVE "${OUT}" "${plain}")
  message(WARNING "No manual page: `keystrike --man-page` printed no page in roff "
                  "(exit status ${status}: ${error}). The installation and the package will "
                  "lack keystrike(6).")
  return()
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND "${GZIP}" -9nf "${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${plain}")
endif()
