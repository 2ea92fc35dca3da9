# Writes the manual page of korvix-select from its own --help text, so the two
# never differ, and compresses it as Debian installs manual pages.
# cmake -DPROGRAM=<korvix-select> -DOUTPUT=<page.1.gz> -DVERSION=<x.y.z> -P ManPage.cmake

# The text alone is wanted: no platform plugin, no leak report of a sanitized build.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND "${PROGRAM}" --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help gave status ${status} and no text")
endif()

# roff reads a backslash as an escape and a leading dot or quote as a request;
# a plain hyphen may print as a dash, which options must not.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")

# The lines up to the first empty one are the synopsis, the rest the description.
string(FIND "${help}" "\n\n" split)
string(SUBSTRING "${help}" 0 ${split} synopsis)
math(EXPR rest "${split} + 2")
string(SUBSTRING "${help}" ${rest} -1 description)
# The help aligns its further usage lines under the first, after "Usage: ".
string(REGEX REPLACE "^Usage: " "" synopsis "${synopsis}")
string(REPLACE "\n       " "\n" synopsis "${synopsis}")
string(STRIP "${description}" description)

set(page ".TH KORVIX\\-SELECT 1 \"\" \"korvix ${VERSION}\" \"User Commands\"
.SH NAME
korvix\\-select \\- rate rodless linear cylinders of the KORVIX range from the command line
.SH SYNOPSIS
.nf
${synopsis}
.fi
.SH DESCRIPTION
.nf
${description}
.fi
")
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${plain}")
endif()
