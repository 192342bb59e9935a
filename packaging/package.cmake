# `make package`: a Debian package of the install (prefix /usr), made by
# CPack. Its dependencies come from dpkg-shlibdeps; the copyright file is
# the licence in the machine-readable form Debian asks for, and the
# changelog is packaging/changelog.
set(VX_PACKAGE_MAINTAINER "the Vorlaxen developers <vorlaxen@example.org>")

# Debian's documentation files, made at configure time into the build tree.
set(vx_package_doc ${CMAKE_BINARY_DIR}/package-doc)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE vx_licence)
# The licence's text as the copyright file's paragraph: every line indented
# by one blank, empty lines as " .".
string(REGEX REPLACE "\n$" "" vx_licence "${vx_licence}")
string(REPLACE "\n\n" "\n.\n" vx_licence "${vx_licence}")
string(REPLACE "\n" "\n " vx_licence "${vx_licence}")
file(WRITE ${vx_package_doc}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: vorlaxen\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026-2027 the Vorlaxen developers\n"
  "License: MIT\n"
  " ${vx_licence}\n")
add_custom_command(
  OUTPUT ${vx_package_doc}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${vx_package_doc}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_doc ALL DEPENDS ${vx_package_doc}/changelog.gz)
install(FILES ${vx_package_doc}/copyright ${vx_package_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlaxen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vorlaxen developers")
set(CPACK_PACKAGE_CONTACT ${VX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen telephone listing search for terminals")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Vorlaxen searches telephone listing databases (business and residential\n"
  "listings by name, city, state or province, address, zip or postal code,\n"
  "telephone number and SIC code) on a full screen, driven from the\n"
  "keyboard. It comes with vorlaxen-find, a command-line search,\n"
  "vorlaxen-mkdb, which builds databases from CSV files, vorlaxen-gen,\n"
  "which makes synthetic listings, and a set of demo databases.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Directories the package makes are root's, readable by all.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
