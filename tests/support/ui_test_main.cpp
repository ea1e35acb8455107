#include <chrono>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>
#include <QApplication>

#include "design_system_widgets/input_guard.h"

int main(int argc, char** argv) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Tests press at machine speed, right after a screen shows; the guard's
    // own tests turn it on with a clock of their own.
    pos::InputGuard::setSettle(std::chrono::milliseconds{0});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
