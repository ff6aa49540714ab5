# Installs the programs as a Linux desktop program: binaries, shipped data, desktop entry,
# icons, AppStream metadata, udev rule, manual pages and shell completion.
#
# The programs find their data at ../share/ixa-usb beside their own folder, so the binaries go
# to bin/ and the data to share/ under the prefix whatever GNUInstallDirs would choose.
# Nothing here compiles a path into the programs.

option(IXA_INSTALL_DESKTOP "Generate manual pages and icons for installing (needs help2man, rsvg-convert)" ON)

set(IXA_HOMEPAGE_URL "https://ixa-usb.example" CACHE STRING "Home page named by the package and the metadata")
set(IXA_SCREENSHOT_URL "${IXA_HOMEPAGE_URL}/docs/screenshots" CACHE STRING
    "Where the manual's screenshots (docs/screenshots/*.png) are published")
set(IXA_DEVELOPER_NAME "IXA USB" CACHE STRING "Maker named by the package and the metadata")
set(IXA_CONTACT "IXA USB support <support@ixa-usb.example>" CACHE STRING "Package maintainer")
set(IXA_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the program")
set(IXA_RELEASE_DATE "2026-12-15")  # of release ${PROJECT_VERSION}
set(IXA_RELEASE_DATE_RFC2822 "Tue, 15 Dec 2026 12:00:00 +0000")  # the same day, for the changelog
set(IXA_LICENSE_TEXT "All rights reserved. No licence is granted to copy, modify or redistribute this program."
    CACHE STRING "Licence text of the package's copyright file (one paragraph)")

set(IXA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(IXA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ixa-usb dsptool RUNTIME DESTINATION bin)
install(DIRECTORY assets DESTINATION share/ixa-usb)

# The user's manual with its pictures, readable without a network. It lies at docs/manual.md under
# the data folder, as in the source tree and beside the executables in the build tree, so the
# programs find it wherever they find their assets; not in share/doc, which minimal
# installations may leave out.
install(FILES docs/manual.md DESTINATION share/ixa-usb/docs)
install(DIRECTORY docs/screenshots DESTINATION share/ixa-usb/docs)
set(IXA_MANUAL_OUT ${CMAKE_BINARY_DIR}/bin/docs)
add_custom_target(ixa_manual ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${IXA_MANUAL_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/docs/manual.md ${IXA_MANUAL_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/docs/screenshots
          ${IXA_MANUAL_OUT}/screenshots
  COMMENT "Copying the manual")
add_dependencies(ixa-usb ixa_manual)

install(FILES ${IXA_PACKAGING_DIR}/70-ixa-usb-programmers.rules DESTINATION lib/udev/rules.d)
install(FILES ${IXA_PACKAGING_DIR}/dsptool.bash-completion
        DESTINATION share/bash-completion/completions RENAME dsptool)

# Desktop entry.
configure_file(${IXA_PACKAGING_DIR}/ixa-usb.desktop.in ${IXA_PACKAGING_OUT}/${IXA_APP_ID}.desktop @ONLY)
install(FILES ${IXA_PACKAGING_OUT}/${IXA_APP_ID}.desktop DESTINATION share/applications)

# The configuration file type: the *.ixa name, and for files of any name the content of a saved
# image, for each layout the program knows: the start marker at the layout's start, the model
# byte of one of the layout's models (the low byte of a shipped description's deviceId) at its
# model offset, and the end marker at the layout's last byte (its length less one).
file(READ ${CMAKE_SOURCE_DIR}/assets/configs/cfg_versions.json IXA_CFG_VERSIONS_JSON)
file(GLOB IXA_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/configs/devs/*/*.json)
string(JSON IXA_LAYOUT_COUNT LENGTH "${IXA_CFG_VERSIONS_JSON}" versions)
math(EXPR IXA_LAYOUT_LAST "${IXA_LAYOUT_COUNT} - 1")
set(IXA_MIME_MAGIC "")
foreach(i RANGE ${IXA_LAYOUT_LAST})
  string(JSON layout GET "${IXA_CFG_VERSIONS_JSON}" versions ${i} name)
  string(JSON start GET "${IXA_CFG_VERSIONS_JSON}" versions ${i} start)
  string(JSON end GET "${IXA_CFG_VERSIONS_JSON}" versions ${i} end)
  string(JSON model ERROR_VARIABLE no_model GET "${IXA_CFG_VERSIONS_JSON}" versions ${i} model)
  if(no_model OR model STREQUAL "null")
    continue()  # no model byte: the content names no device, only *.ixa does
  endif()
  set(model_bytes "")
  foreach(description IN LISTS IXA_DESCRIPTIONS)
    file(READ ${description} text)
    string(JSON id ERROR_VARIABLE broken GET "${text}" deviceId)
    string(JSON version ERROR_VARIABLE broken_version GET "${text}" cfgversion)
    if(broken OR broken_version OR NOT version STREQUAL layout)
      continue()
    endif()
    math(EXPR byte "${id} % 256")
    list(APPEND model_bytes ${byte})
  endforeach()
  list(REMOVE_DUPLICATES model_bytes)
  list(SORT model_bytes COMPARE NATURAL)
  if(NOT model_bytes)
    continue()
  endif()
  string(APPEND IXA_MIME_MAGIC "      <match type=\"byte\" value=\"121\" offset=\"${start}\">\n")
  foreach(byte IN LISTS model_bytes)
    string(APPEND IXA_MIME_MAGIC
           "        <match type=\"byte\" value=\"${byte}\" offset=\"${model}\">\n"
           "          <match type=\"byte\" value=\"121\" offset=\"${end}\"/>\n"
           "        </match>\n")
  endforeach()
  string(APPEND IXA_MIME_MAGIC "      </match>\n")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/configs/cfg_versions.json)
configure_file(${IXA_PACKAGING_DIR}/ixa-usb-config.xml.in ${IXA_PACKAGING_OUT}/ixa-usb.xml @ONLY)
install(FILES ${IXA_PACKAGING_OUT}/ixa-usb.xml DESTINATION share/mime/packages)

# Debian's copyright file (machine-readable) and the changelog of this native package.
configure_file(${IXA_PACKAGING_DIR}/debian/copyright.in ${IXA_PACKAGING_OUT}/copyright @ONLY)
install(FILES ${IXA_PACKAGING_OUT}/copyright DESTINATION share/doc/ixa-usb)
configure_file(${IXA_PACKAGING_DIR}/debian/changelog.in ${IXA_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${IXA_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nc ${IXA_PACKAGING_OUT}/changelog > ${IXA_PACKAGING_OUT}/changelog.gz
  DEPENDS ${IXA_PACKAGING_OUT}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(ixa_changelog ALL DEPENDS ${IXA_PACKAGING_OUT}/changelog.gz)
install(FILES ${IXA_PACKAGING_OUT}/changelog.gz DESTINATION share/doc/ixa-usb)

# AppStream metadata, with one screenshot for each of the manual's screenshots (the first is the
# default).
file(GLOB IXA_SCREENSHOTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png)
set(IXA_METAINFO_SCREENSHOTS "")
if(IXA_SCREENSHOTS)
  string(APPEND IXA_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(kind " type=\"default\"")
  foreach(shot IN LISTS IXA_SCREENSHOTS)
    get_filename_component(file ${shot} NAME)
    get_filename_component(caption ${shot} NAME_WE)
    string(REPLACE "_" " " caption "${caption}")
    string(REPLACE "-" " " caption "${caption}")
    string(SUBSTRING "${caption}" 0 1 first)
    string(SUBSTRING "${caption}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND IXA_METAINFO_SCREENSHOTS
           "    <screenshot${kind}>\n"
           "      <caption>${first}${rest}</caption>\n"
           "      <image>${IXA_SCREENSHOT_URL}/${file}</image>\n"
           "    </screenshot>\n")
    set(kind "")
  endforeach()
  string(APPEND IXA_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${IXA_PACKAGING_DIR}/ixa-usb.metainfo.xml.in
               ${IXA_PACKAGING_OUT}/${IXA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${IXA_PACKAGING_OUT}/${IXA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Icon: the scalable drawing and PNG renderings of it for desktops that want bitmaps.
install(FILES ${IXA_PACKAGING_DIR}/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${IXA_APP_ID}.svg)

if(NOT IXA_INSTALL_DESKTOP)
  return()
endif()

find_program(IXA_RSVG_CONVERT rsvg-convert)
find_program(IXA_HELP2MAN help2man)
if(NOT IXA_RSVG_CONVERT OR NOT IXA_HELP2MAN)
  message(FATAL_ERROR "Installing needs rsvg-convert and help2man (Debian: librsvg2-bin help2man); "
                      "configure with -DIXA_INSTALL_DESKTOP=OFF to build without them.")
endif()

set(IXA_ICON_PNGS "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${IXA_PACKAGING_OUT}/icons/${size}/${IXA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${IXA_PACKAGING_OUT}/icons/${size}
    COMMAND ${IXA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${IXA_PACKAGING_DIR}/icon.svg
    DEPENDS ${IXA_PACKAGING_DIR}/icon.svg
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND IXA_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages: help2man turns each program's --help and --version into roff, so the pages
# always say what the programs say. ixa-usb is a Qt program: it answers without a display on
# the offscreen platform. Leak reports of a sanitized build would fail the run, so they are off.
# The time limit turns a program that opens its window instead of answering into a build error
# rather than a hung build.
set(IXA_MAN_PAGES "")
function(ixa_man_page target name)
  set(page ${IXA_PACKAGING_OUT}/man/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${IXA_PACKAGING_OUT}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            timeout 60 ${IXA_HELP2MAN} --no-info --section=1 --name=${name}
            --include=${IXA_PACKAGING_DIR}/${target}.h2m --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${IXA_PACKAGING_DIR}/${target}.h2m
    COMMENT "Writing the manual page ${target}(1)" VERBATIM)
  install(FILES ${page}.gz DESTINATION share/man/man1)
  set(IXA_MAN_PAGES ${IXA_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()
ixa_man_page(ixa-usb "configure programmable TV amplifiers over USB")
ixa_man_page(dsptool "amplifier configurations from the command line")

add_custom_target(ixa_install_files ALL DEPENDS ${IXA_ICON_PNGS} ${IXA_MAN_PAGES})
