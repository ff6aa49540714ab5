# Writes utils/app_version.h (version and desktop identity) and lets every program include it.
set(IXA_APP_ID "example.ixa_usb.IxaUsb" CACHE STRING
    "Reverse-DNS name of the desktop entry, icon and AppStream metadata")
configure_file(${CMAKE_SOURCE_DIR}/src/core/utils/app_version.h.in
               ${CMAKE_BINARY_DIR}/generated/utils/app_version.h @ONLY)
target_include_directories(ixa_core PUBLIC ${CMAKE_BINARY_DIR}/generated)
