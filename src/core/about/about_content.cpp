#include "about/about_content.h"

#include "i18n/strings.h"

namespace ixa {

AboutContent aboutContent(const std::string& programName, const ComponentVersions& versions) {
  const Translations& text = t();
  const auto shown = [&text](const std::string& version) {
    return version.empty() ? text.about_unknown() : version;
  };
  AboutContent content;
  content.title = text.about() + " " + programName;
  content.versionsTitle = text.about_versions();
  content.versions = {
      {programName, shown(versions.program)},
      {"Qt", shown(versions.qt)},
      {"libusb", shown(versions.libusb)},
      {"pcsc-lite", shown(versions.pcscLite)},
  };
  content.licencesTitle = text.about_licences();
  // SPDX identifiers of the licences the libraries are distributed under (Debian's copyright
  // files of the packages the program links or ships with).
  content.licences = {
      {"Qt 6", "LGPL-3.0-only"},
      {"libusb", "LGPL-2.1-or-later"},
      {"pcsc-lite (libpcsclite)", "BSD-3-Clause"},
      {"nlohmann-json", "MIT"},
      {"Material Design Icons", "Apache-2.0"},
  };
  return content;
}

}  // namespace ixa
