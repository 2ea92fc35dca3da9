# Installs the build under another prefix into a scratch DESTDIR and runs the
# installed korvix-select from a folder of its own, as a user of the package
# would: it must find its pictures through the installed layout alone.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DBINDIR=... -DDATADIR=... -DMANDIR=... -P InstallCheck.cmake

set(prefix /opt/korvix-install-check)
set(root "${WORK_DIR}/root")
file(REMOVE_RECURSE "${WORK_DIR}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

function(installed_path variable dir)
  if(IS_ABSOLUTE "${dir}")
    set(${variable} "${root}${dir}" PARENT_SCOPE)
  else()
    set(${variable} "${root}${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
installed_path(bin "${BINDIR}")
installed_path(data "${DATADIR}")
installed_path(man "${MANDIR}")

foreach(file
    "${bin}/korvix" "${bin}/korvix-select"
    "${data}/korvix/help/zvk.hlp" "${data}/korvix/help/contents.html"
    "${data}/korvix/pictures/logo88.bmp"
    "${data}/applications/korvix.desktop"
    "${data}/mime/packages/korvix.xml"
    "${data}/metainfo/org.korvix.korvix.metainfo.xml"
    "${man}/man1/korvix-select.1.gz")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(elsewhere "${WORK_DIR}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
execute_process(COMMAND "${bin}/korvix-select" mass=10 l1=50 stroke=2000 speed=300 --report case.pdf
                WORKING_DIRECTORY "${elsewhere}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed korvix-select --report gave status ${status}:\n${output}")
endif()
file(READ "${elsewhere}/case.pdf" head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d") # %PDF-
  message(FATAL_ERROR "the installed korvix-select wrote no PDF")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
