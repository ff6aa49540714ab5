#pragma once
// Opens a link (a web page, a "mailto:" address, a manual) with the desktop's own program.
#include <functional>
#include <string>

namespace ixa {

// Answers whether the desktop could open the link.
using UrlLauncher = std::function<bool(const std::string& url)>;

// The launcher of the desktop, through QDesktopServices.
UrlLauncher desktopUrlLauncher();

}  // namespace ixa
