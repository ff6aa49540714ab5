# The Debian package (cpack -G DEB, or ./scripts/package): exactly what the install rules install,
# under /usr, with the binaries stripped. dpkg-shlibdeps reads the binaries for the library
# dependencies; the platform plugins that Qt loads at run time are named by hand, as no binary
# links them. The maintainer scripts reload the udev rules so the programmer opens at once.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ixa-usb")
set(CPACK_PACKAGE_VENDOR "${IXA_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${IXA_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for programmable TV amplifiers over USB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${IXA_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION "IXA USB reads the configuration memory of a programmable terrestrial-TV
amplifier through the maker's USB programmer, shows its inputs, channel
filters, outputs and extra functions, and writes the edited configuration
back, guarded by the device's passwords. Configurations are saved to files
and loaded back. The package also holds dsptool, the same logic on the
command line, and a udev rule that lets the user at the computer open the
programmers without root.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The journal's SQL drivers are plugins too: SQLite for the local journal, PostgreSQL for a
# team's server (recommended only: without it the local journal works alone).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/linux/debian/postinst;${CMAKE_SOURCE_DIR}/packaging/linux/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
