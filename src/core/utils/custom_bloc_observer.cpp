/*
 * Keeps the process-wide observer behind a mutex and formats each state change it is told of as
 * one info log line.
 */
#include "utils/custom_bloc_observer.h"

#include <mutex>

#include "utils/debug_console.h"

namespace ixa {
namespace {
std::mutex observerMutex;
std::shared_ptr<BlocObserver> observerInstance;
}  // namespace

void CustomBlocObserver::onChange(std::string_view blocType, const std::string& currentState,
                                  const std::string& nextState) {
  logInfo("CustomBlocObserver: " + std::string(blocType) + " Change { currentState: " +
              currentState + ", nextState: " + nextState + " }",
          "custom_bloc_observer");
}

void setBlocObserver(std::shared_ptr<BlocObserver> observer) {
  const std::scoped_lock lock(observerMutex);
  observerInstance = std::move(observer);
}

// Hands out a shared copy, so the observer stays alive for its caller even if another thread
// replaces it meanwhile; null until one is set.
std::shared_ptr<BlocObserver> blocObserver() {
  const std::scoped_lock lock(observerMutex);
  return observerInstance;
}

}  // namespace ixa
