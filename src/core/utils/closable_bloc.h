#pragma once
// Base of the event-driven logic objects.
//
// Guarantees:
// - events are handled one at a time, in arrival order; the next handler starts only after the
//   previous one called done(), however long it waited;
// - a state equal to the current one is dropped, except the very first state emitted;
// - an exception escaping a handler (or a guarded continuation) ends that event only;
// - add() after close() is ignored, and nothing is emitted after close().
// All work runs on the loop behind the injected PostFn; the object is not thread-safe.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <utility>

#include "utils/custom_bloc_observer.h"
#include "utils/debug_console.h"
#include "utils/event_loop.h"

namespace ixa {

template <typename State, typename Event>
class ClosableBloc {
  struct Core;

 public:
  using Listener = std::function<void(const State&)>;

  // Handed to mapEventToState: emits states for one event and ends it.
  class EventScope {
   public:
    void emit(State state) const {
      if (!live()) return;
      core_->owner->emitState(std::move(state));
    }
    // Ends the event; later emits through this scope are ignored. Safe to call twice.
    void done() const {
      if (!live()) return;
      *finished_ = true;
      core_->owner->finishCurrent();
    }
    bool finished() const { return !live(); }
    // Wraps a continuation so that an exception in it ends the event instead of escaping.
    template <typename F>
    auto guard(F f) const {
      return [scope = *this, f = std::move(f)](auto&&... args) mutable {
        if (scope.finished()) return;
        try {
          f(std::forward<decltype(args)>(args)...);
        } catch (const std::exception& e) {
          scope.fail(e.what());
        } catch (...) {
          scope.fail("unknown error");
        }
      };
    }
    void fail(const std::string& what) const {
      if (!live()) return;
      logError(core_->typeName + ": error while handling an event: " + what, "closable_bloc");
      done();
    }

   private:
    friend class ClosableBloc;
    EventScope(std::shared_ptr<Core> core, std::shared_ptr<bool> finished)
        : core_(std::move(core)), finished_(std::move(finished)) {}
    bool live() const { return core_->owner != nullptr && !*finished_; }
    std::shared_ptr<Core> core_;
    std::shared_ptr<bool> finished_;
  };

  ClosableBloc(State initial, PostFn post, std::string typeName)
      : core_(std::make_shared<Core>()), current_(std::move(initial)), post_(std::move(post)) {
    core_->owner = this;
    core_->typeName = std::move(typeName);
  }
  virtual ~ClosableBloc() { core_->owner = nullptr; }
  ClosableBloc(const ClosableBloc&) = delete;
  ClosableBloc& operator=(const ClosableBloc&) = delete;

  void add(Event event) {
    if (closed_) return;
    queue_.push(std::move(event));
    schedule();
  }

  const State& state() const { return current_; }
  const std::string& typeName() const { return core_->typeName; }
  bool isClosed() const { return closed_; }
  bool isBusy() const { return busy_; }

  int listen(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
  }
  void unlisten(int id) { listeners_.erase(id); }

  void close() {
    closed_ = true;
    queue_ = {};
    listeners_.clear();
  }

 protected:
  virtual void mapEventToState(const Event& event, EventScope scope) = 0;
  const PostFn& post() const { return post_; }

 private:
  struct Core {
    ClosableBloc* owner = nullptr;
    std::string typeName;
  };

  void schedule() {
    if (busy_ || scheduled_ || queue_.empty() || closed_) return;
    scheduled_ = true;
    post_([core = core_] {
      if (core->owner != nullptr) core->owner->processNext();
    });
  }

  void processNext() {
    scheduled_ = false;
    if (busy_ || queue_.empty() || closed_) return;
    busy_ = true;
    const Event event = std::move(queue_.front());
    queue_.pop();
    const EventScope scope(core_, std::make_shared<bool>(false));
    try {
      mapEventToState(event, scope);
    } catch (const std::exception& e) {
      scope.fail(e.what());
    } catch (...) {
      scope.fail("unknown error");
    }
  }

  void finishCurrent() {
    busy_ = false;
    schedule();
  }

  void emitState(State next) {
    if (closed_) return;
    if (emittedOnce_ && next == current_) return;
    if (auto observer = blocObserver()) {
      observer->onChange(core_->typeName, current_.toString(), next.toString());
    }
    current_ = std::move(next);
    emittedOnce_ = true;
    const auto snapshot = listeners_;  // a listener may unlisten while we deliver
    for (const auto& [id, listener] : snapshot) listener(current_);
  }

  std::shared_ptr<Core> core_;
  State current_;
  PostFn post_;
  std::queue<Event> queue_;
  std::map<int, Listener> listeners_;
  int nextListenerId_ = 1;
  bool busy_ = false;
  bool scheduled_ = false;
  bool closed_ = false;
  bool emittedOnce_ = false;
};

}  // namespace ixa
