#pragma once
// A new password is typed twice before it is used: a typo in a single entry would lock the
// installer out of the device. USB and NFC password changes, on the screen and in dsptool, go
// through askNewPasswordTwice.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ixa {

// Which password the pad asks for.
enum class PasswordPrompt {
  Current,  // the device's user or global password ("Insert password")
  New,      // the new user password of a password change ("Insert new password")
  Repeat,   // the new user password once more ("Insert the new password again")
};

// The translated text of the pad's message for `prompt`.
std::string passwordPromptText(PasswordPrompt prompt);

using PasswordAnswer = std::function<void(std::optional<std::int64_t>)>;
// Opens the pad with the prompt's message; the answer gets the number, or nothing when the pad
// was left without one. May answer at once or later.
using AskPasswordFn =
    std::function<void(PasswordPrompt prompt, const std::string& message, PasswordAnswer answer)>;

enum class NewPasswordOutcome {
  Accepted,   // both entries gave the same number
  Cancelled,  // a pad was left without a number
  Mismatch,   // the two numbers differ
};

struct NewPassword {
  NewPasswordOutcome outcome = NewPasswordOutcome::Cancelled;
  std::optional<std::int64_t> password;  // set only when Accepted
  bool operator==(const NewPassword&) const = default;
};

// Asks New, then Repeat; `done` is called once. The second pad is not opened when the first was
// left.
void askNewPasswordTwice(const AskPasswordFn& ask, std::function<void(NewPassword)> done);

}  // namespace ixa
