#include "utils/qt_dispatcher.h"

#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "domain/core/failure_kind.h"
#include "platform/store_worker.h"
#include "support/log_capture.h"
#include "support/patience.h"

namespace pos {
namespace {

// A screen that owns the state its late result would write to.
class Screen : public QWidget {
public:
    Screen() { setAttribute(Qt::WA_DeleteOnClose); }
    int shown = 0;
};

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return value == 7; }, test::kPatienceMs));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(QtDispatcher, DeliversResultsAndErrorsInTheOrderTheJobsWereSubmitted) {
    QObject context;
    auto dispatcher = std::make_shared<QtDispatcher>(&context);
    std::vector<std::string> seen;
    {
        StoreWorker worker;
        worker.submit([] { return 1; }, dispatcher, [&](int v) { seen.push_back("value " + std::to_string(v)); },
                      [](std::exception_ptr) {});
        worker.submit([]() -> int { throw std::runtime_error("lost"); }, dispatcher, [](int) {},
                      [&](std::exception_ptr e) {
                          onFailureOf<std::exception>(
                              e, [&](const auto& error) { seen.push_back(std::string("error ") + error.what()); });
                      });
        worker.submit([] {}, dispatcher, [&] { seen.push_back("done"); }, [](std::exception_ptr) {});
        // Ran before the worker goes: a stopping worker drops what it has not started.
        std::promise<void> ran;
        worker.post([&ran] { ran.set_value(); });
        ran.get_future().wait();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"value 1", "error lost", "done"}));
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

TEST(QtDispatcher, AScreenClosedWhileItsJobRunsGetsNoResultAndNoError) {
    QPointer<Screen> screen = new Screen;
    screen->show();
    auto dispatcher = std::make_shared<QtDispatcher>(screen.data());
    std::promise<void> started;
    std::promise<void> release;
    auto released = release.get_future().share();
    bool delivered = false;
    {
        StoreWorker worker;
        Screen* target = screen.data();
        worker.submit(
            [&started, released] {
                started.set_value();
                released.wait();
                return 5;
            },
            dispatcher,
            [target, &delivered](int v) {
                target->shown = v;
                delivered = true;
            },
            [target, &delivered](std::exception_ptr) {
                target->shown = -1;
                delivered = true;
            });
        started.get_future().wait();
        screen->close();  // the cashier leaves the page while its lookup is still running
        runDeferredDeletes();
        ASSERT_TRUE(screen.isNull());
        release.set_value();
    }  // the job finishes and hands back its result
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(QtDispatcher, ACallbackThatThrowsIsLoggedAndTheLoopGoesOn) {
    test::LogCapture log;
    QObject context;
    QtDispatcher dispatcher(&context);
    std::vector<std::string> ran;
    dispatcher.dispatch([&ran] {
        ran.push_back("first");
        throw std::runtime_error("the label is gone");
    });
    dispatcher.dispatch([&ran] { ran.push_back("second"); });
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran.size() == 2; }, test::kPatienceMs));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(log.text().find("a result handed back to the screens failed: the label is gone"), std::string::npos);

    // The loop itself is still turning: a later event is delivered too.
    bool later = false;
    QMetaObject::invokeMethod(
        &context, [&later] { later = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&later] { return later; }, test::kPatienceMs));
}

// The worker hands back a result at the very moment the UI thread deletes
// the screen: the worker never touches the screen, so nothing it does
// races with the deletion (the sanitizer builds watch this), and the
// result is dropped.
TEST(QtDispatcher, ADeletionRacingTheHandBackIsSafe) {
    StoreWorker worker;
    for (int round = 0; round < 200; ++round) {
        auto* screen = new Screen;
        auto dispatcher = std::make_shared<QtDispatcher>(screen);
        auto together = std::make_shared<std::latch>(2);
        bool delivered = false;
        std::promise<void> handedBack;
        worker.submit(
            [together] {
                together->arrive_and_wait();
                return 1;
            },
            dispatcher,
            [screen, &delivered](int v) {
                screen->shown = v;
                delivered = true;
            },
            [](std::exception_ptr) {});
        worker.post([&handedBack] { handedBack.set_value(); });
        together->arrive_and_wait();
        delete screen;
        handedBack.get_future().wait();
        QCoreApplication::processEvents();
        ASSERT_FALSE(delivered) << "round " << round;
    }
}

}  // namespace
}  // namespace pos
