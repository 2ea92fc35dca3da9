# A Debian package of the whole installation: cpack -G DEB in the build folder.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "korvix")
set(CPACK_PACKAGE_VENDOR "KORVIX")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Selection program for KORVIX rodless pneumatic cylinders")
set(CPACK_PACKAGE_DESCRIPTION [[
Rates the 36 rodless pneumatic cylinders of the KORVIX range, in six model
families, against one load case: mass and centre of gravity, external forces
and lever arms, stroke, speed, operating pressure and mounting. For every model
it shows the load capacity, the highest permissible speed and the deflection of
the profile with the centre supports it needs. The desktop program prints the
load case and all results on one page; korvix-select does the same from the
command line.]])
set(CPACK_PACKAGE_CONTACT "KORVIX selection team")

# Installed programs find their data by its path from their own folder, so the
# package takes the usual /usr whatever prefix the build was configured for.
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Debug information stays in the build tree; the package ships stripped programs.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KORVIX selection team")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt and C++ libraries come from the programs themselves; the report and the
# windows ask for Arial, whose metric twin is in fonts-liberation. Qt's gui library
# only recommends its platform plugins, without which no window can open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")

include(CPack)
