#pragma once
// What Help > About shows: the versions of the program and of the libraries it runs on, and the
// licences of the libraries it uses. Plain data, so the dialog and the tests read the same rows.
#include <string>
#include <vector>

namespace ixa {

// The versions found in this run; an empty one is shown as unknown.
struct ComponentVersions {
  std::string program;
  std::string qt;
  std::string libusb;
  std::string pcscLite;
};

// One line of a table: a name and its value (a version, or a licence).
struct AboutRow {
  std::string name;
  std::string value;
};

struct AboutContent {
  std::string title;          // "About"
  std::string versionsTitle;  // "Versions"
  std::vector<AboutRow> versions;
  std::string licencesTitle;  // "Licences of the libraries used"
  std::vector<AboutRow> licences;
};

// The content in the current language; `programName` is the flavour's title ("IXA USB").
AboutContent aboutContent(const std::string& programName, const ComponentVersions& versions);

}  // namespace ixa
