/*
 * Runs the two-step entry of a new password as a chain of callbacks and maps the pad's prompts to
 * translated texts. The second pad opens from inside the first one's answer, and each path through
 * the chain ends in one call of `done`.
 */
#include "flows/new_password_entry.h"

#include <memory>
#include <utility>

#include "i18n/strings.h"

namespace ixa {

std::string passwordPromptText(PasswordPrompt prompt) {
  switch (prompt) {
    case PasswordPrompt::Current:
      return t().password_insert();
    case PasswordPrompt::New:
      return t().password_new();
    case PasswordPrompt::Repeat:
      return t().password_again();
  }
  // Reached only by a value outside the enumerators.
  return t().password_insert();
}

void askNewPasswordTwice(const AskPasswordFn& ask, std::function<void(NewPassword)> done) {
  // Both answer callbacks need `done`, and std::function requires its target to be copyable, so
  // they share one instance.
  auto finish = std::make_shared<std::function<void(NewPassword)>>(std::move(done));
  ask(PasswordPrompt::New, passwordPromptText(PasswordPrompt::New),
      [ask, finish](std::optional<std::int64_t> first) {
        if (!first) {
          (*finish)({NewPasswordOutcome::Cancelled, std::nullopt});
          return;
        }
        // `ask` was captured by copy because the first answer may come after askNewPasswordTwice
        // has returned, when the caller's reference could be gone.
        ask(PasswordPrompt::Repeat, passwordPromptText(PasswordPrompt::Repeat),
            [finish, first](std::optional<std::int64_t> second) {
              if (!second) {
                (*finish)({NewPasswordOutcome::Cancelled, std::nullopt});
              } else if (*second != *first) {
                (*finish)({NewPasswordOutcome::Mismatch, std::nullopt});
              } else {
                (*finish)({NewPasswordOutcome::Accepted, first});
              }
            });
      });
}

}  // namespace ixa
