#pragma once
// The main window's title: the device shown, the file its configuration came from or went to,
// and the program, "DSP 44 USB DAB — AB_20261215.ixa[*] — IXA USB". Qt shows "[*]" as "*" while
// the window is marked modified, and nothing otherwise.
#include <string>
#include <string_view>

namespace ixa {

// Without a device (the catalogue) only `program`; without a file the mark follows the device.
std::string windowTitle(std::string_view program, std::string_view device,
                        std::string_view filePath);

}  // namespace ixa
