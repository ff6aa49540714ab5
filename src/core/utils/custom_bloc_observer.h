#pragma once
// The one observer of all logic objects: it logs every state change.
#include <memory>
#include <string>
#include <string_view>

namespace ixa {

class BlocObserver {
 public:
  virtual ~BlocObserver() = default;
  virtual void onChange(std::string_view blocType, const std::string& currentState,
                        const std::string& nextState) = 0;
};

class CustomBlocObserver final : public BlocObserver {
 public:
  void onChange(std::string_view blocType, const std::string& currentState,
                const std::string& nextState) override;
};

// Process-wide observer; absent until the root view installs it.
void setBlocObserver(std::shared_ptr<BlocObserver> observer);
std::shared_ptr<BlocObserver> blocObserver();

}  // namespace ixa
