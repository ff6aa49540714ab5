#pragma once
// Asks the user for one existing file, of any type.
#include <string>

#include "services/chosen_path.h"

namespace ixa {

class OpenFileChooser {
 public:
  virtual ~OpenFileChooser() = default;
  // An empty title leaves the chooser's own title. `done` receives the chosen path or nothing.
  virtual void chooseOpenFile(const std::string& title, ChosenPathFn done) = 0;
};

}  // namespace ixa
