#include "utils/qt_dispatcher.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include "platform/store_worker.h"

namespace pos {
namespace {

TEST(QtDispatcher, DeliversOnTheUiThreadWhileItsContextLives) {
    QObject context;
    auto dispatcher = std::make_shared<QtDispatcher>(&context);
    StoreWorker worker;
    std::thread::id deliveredOn;
    int value = 0;
    worker.submit([] { return 7; }, dispatcher,
                  [&](int v) {
                      value = v;
                      deliveredOn = std::this_thread::get_id();
                  },
                  [](std::exception_ptr) {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return value == 7; }, 5000));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(QtDispatcher, DropsResultsForAClosedScreen) {
    auto context = std::make_unique<QObject>();
    auto dispatcher = std::make_shared<QtDispatcher>(context.get());
    bool delivered = false;
    {
        StoreWorker worker;
        worker.submit([] { return 1; }, dispatcher, [&](int) { delivered = true; }, [](std::exception_ptr) {});
    }                 // the job has run and queued its result
    context.reset();  // the screen closes before the event loop runs
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace pos
