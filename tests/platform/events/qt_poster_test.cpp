// Posting to the Qt loop from other threads while the context object goes away.
#include "platform/qt_poster.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

namespace ixa {
namespace {

TEST(QtPoster, TasksPostedWhileTheContextGoesNeverRunAfterIt) {
  for (int round = 0; round < 20; ++round) {
    auto context = std::make_unique<QObject>();
    const PostFn post = qtPoster(context.get());
    bool gone = false;
    int ran = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread poster([&] {
      while (!stop) {
        post([&] {
          EXPECT_FALSE(gone) << "a task ran after its context was destroyed";
          ++ran;
        });
        ++posted;
      }
    });
    while (posted < 50) std::this_thread::yield();
    QCoreApplication::processEvents();
    context.reset();  // while the thread keeps posting
    gone = true;
    const int atTheEnd = posted;
    while (posted < atTheEnd + 50) std::this_thread::yield();
    stop = true;
    poster.join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(ran, posted);
  }
}

TEST(QtPoster, PostsFromAnotherThreadRunOnTheContextsThread) {
  QObject context;
  const PostFn post = qtPoster(&context);
  std::thread::id ranOn;
  std::thread([&] { post([&] { ranOn = std::this_thread::get_id(); }); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace ixa
