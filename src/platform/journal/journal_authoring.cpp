/*
 * Fills in the program version and the author, trying the given name, the environment and the
 * login database in turn until one is not empty.
 */
#include "platform/journal/journal_authoring.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "utils/app_version.h"

namespace ixa {

JournalAuthoring desktopJournalAuthoring(const std::string& chosen) {
  JournalAuthoring authoring;
  authoring.programVersion = std::string(kAppVersion);
  authoring.author = chosen;
  if (authoring.author.empty()) {
    if (const char* named = std::getenv("IXA_JOURNAL_AUTHOR"); named != nullptr) {
      authoring.author = named;
    }
  }
  // Without an account entry for this user the author stays empty.
  if (authoring.author.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_name != nullptr) {
      authoring.author = user->pw_name;
    }
  }
  return authoring;
}

}  // namespace ixa
