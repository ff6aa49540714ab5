#pragma once
// Asks the user where to save a file.
#include <string>

#include "services/chosen_path.h"

namespace ixa {

class SaveFileChooser {
 public:
  virtual ~SaveFileChooser() = default;
  // Offers `suggestedName` in the chooser's folder; `done` receives the chosen path or nothing.
  virtual void chooseSaveFile(const std::string& title, const std::string& suggestedName,
                              ChosenPathFn done) = 0;
};

}  // namespace ixa
