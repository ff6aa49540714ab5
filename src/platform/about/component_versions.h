#pragma once
// The versions of the program and of the libraries it runs on, as this run finds them.
#include "about/about_content.h"

namespace ixa {

// The program's release, Qt's runtime version, libusb's runtime version and the pcsc-lite
// version the program was built against (the library tells no version at run time).
ComponentVersions runningComponentVersions();

}  // namespace ixa
