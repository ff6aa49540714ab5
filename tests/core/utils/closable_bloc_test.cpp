/*
 * Tests how a bloc takes events one at a time and turns them into states. Each event carries its
 * own script, which TestBloc runs with the scope it is handed; the script emits states through
 * that scope and calls done when finished. The fixture records states through a listener and
 * transitions through the global observer. Tests add events, run the loop until it is idle and
 * then look at what was recorded.
 */
#include "utils/closable_bloc.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace ixa {
namespace {

struct TestState {
  int value = 0;
  std::string label;
  // Compares both fields, and duplicate states are dropped by this operator, so a new field takes
  // part without further work.
  bool operator==(const TestState&) const = default;
  std::string toString() const { return "TestState(" + std::to_string(value) + label + ")"; }
};

// Each event is a script: what the handler does with its scope.
using TestEvent = std::function<void(ClosableBloc<TestState, struct TestEventTag>::EventScope)>;
// The struct breaks a circle of types: the script's parameter names a bloc whose event type in
// turn holds the script.
struct TestEventTag {
  TestEvent run;
};

class TestBloc final : public ClosableBloc<TestState, TestEventTag> {
 public:
  explicit TestBloc(PostFn post) : ClosableBloc(TestState{}, std::move(post), "TestBloc") {}

 protected:
  // An exception from the script passes through here to the base class, which the error tests rely
  // on.
  void mapEventToState(const TestEventTag& event, EventScope scope) override { event.run(scope); }
};

struct RecordingObserver final : BlocObserver {
  void onChange(std::string_view type, const std::string& cur, const std::string& next) override {
    changes.push_back(std::string(type) + ":" + cur + "->" + next);
  }
  std::vector<std::string> changes;
};

class ClosableBlocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observer = std::make_shared<RecordingObserver>();
    setBlocObserver(observer);
    bloc.listen([this](const TestState& s) { seen.push_back(s.value); });
  }
  // The observer is global, so it is removed to keep later tests from reporting to this one.
  void TearDown() override { setBlocObserver(nullptr); }

  TestEventTag emitting(std::vector<int> values) {
    // The values are copied into the script because it can run after this function has returned.
    // Without the done call the event would stay open and hold back those behind it.
    return {[values](auto scope) {
      for (int v : values) scope.emit(TestState{v, ""});
      scope.done();
    }};
  }

  EventLoop loop;
  // Declared after loop, so the loop exists when its poster is taken and is destroyed after the
  // bloc.
  TestBloc bloc{loop.poster()};
  std::shared_ptr<RecordingObserver> observer;
  std::vector<int> seen;
};

TEST_F(ClosableBlocTest, FirstStateIsEmittedEvenWhenEqualToInitialThenDuplicatesDropped) {
  // The first 0 passes although the initial state is also 0. The second 0 and second 1 repeat the
  // current state and are dropped, and the last 0 differs from 1, which leaves 0, 1, 0.
  bloc.add(emitting({0, 0, 1, 1, 0}));
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(observer->changes.size(), 3u);
  EXPECT_EQ(observer->changes[0], "TestBloc:TestState(0)->TestState(0)");
}

TEST_F(ClosableBlocTest, EqualityUsesEveryField) {
  bloc.add({[](auto scope) {
    scope.emit(TestState{1, "a"});
    scope.emit(TestState{1, "b"});
    scope.emit(TestState{1, "b"});
    scope.done();
  }});
  loop.runUntilIdle();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ClosableBlocTest, NextEventWaitsUntilThePreviousHandlerHasFinished) {
  std::function<void()> resumeFirst;
  bloc.add({[&](auto scope) {
    scope.emit(TestState{1, ""});
    // Copies the scope, since the handler has returned by the time this runs. The event stays open
    // until the copy calls done.
    resumeFirst = [scope] {  // the handler "waits" for a device
      scope.emit(TestState{2, ""});
      scope.done();
    };
  }});
  bloc.add(emitting({3}));
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1}));
  // The loop has nothing left to run, yet the bloc is busy because the first event is still open
  // and 3 is waiting behind it.
  EXPECT_TRUE(bloc.isBusy());

  loop.post(resumeFirst);
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(bloc.isBusy());
}

// The state emitted before the throw is kept. The script never reaches a done call, so the error
// itself must close the event for 2 to follow.
TEST_F(ClosableBlocTest, ErrorEndsOnlyThatEvent) {
  bloc.add({[](auto scope) {
    scope.emit(TestState{1, ""});
    throw std::runtime_error("corrupt image");
  }});
  bloc.add(emitting({2}));
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(ClosableBlocTest, ErrorInGuardedContinuationEndsTheEventAndIgnoresLaterEmits) {
  std::function<void()> continuation;
  std::optional<ClosableBloc<TestState, TestEventTag>::EventScope> held;
  bloc.add({[&](auto scope) {
    held = scope;
    // guard wraps a callback that runs outside the handler, so its exception ends the event
    // instead of reaching whoever calls it.
    continuation = scope.guard([] { throw std::runtime_error("late failure"); });
  }});
  bloc.add(emitting({7}));
  loop.runUntilIdle();
  EXPECT_TRUE(seen.empty());
  continuation();
  held->emit(TestState{99, ""});  // the event is over: dropped
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{7}));
}

// The event is dropped without an error, and the state stays at its initial 0.
TEST_F(ClosableBlocTest, AddAfterCloseIsIgnoredAndNothingIsEmitted) {
  bloc.close();
  bloc.add(emitting({5}));
  loop.runUntilIdle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bloc.state().value, 0);
}

TEST_F(ClosableBlocTest, DestroyedBlocIgnoresPendingWork) {
  std::function<void()> late;
  {
    TestBloc shortLived(loop.poster());
    shortLived.add({[&](auto scope) { late = [scope] { scope.emit(TestState{1, ""}); scope.done(); }; }});
    // Has to run inside the block: it lets the handler fill late, and calling an empty function
    // below would throw.
    loop.runUntilIdle();
  }
  late();  // must not touch the destroyed object
  SUCCEED();
}

}  // namespace
}  // namespace ixa
