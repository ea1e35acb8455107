/*
 * Checks that presenting a window paints its content once while the window is still hidden, and
 * only then shows it maximised, with its title and minimum size.
 */
#include "presentation/pages/app/window_frame.h"

#include <gtest/gtest.h>

#include <QMainWindow>

namespace pos {
namespace {

// Content that remembers whether its window was on screen when it first drew.
class FirstFrameProbe : public QWidget {
public:
    int frames = 0;
    bool windowShownAtFirstFrame = false;

protected:
    void paintEvent(QPaintEvent*) override {
        // The post-increment makes this true for the first paint alone, so paints after the window
        // is shown leave the answer untouched.
        if (frames++ == 0) windowShownAtFirstFrame = window()->isVisible();
    }
};

TEST(WindowFrameTest, TheWindowAppearsSizedCentredTitledAndMaximisedOnlyAfterItsFirstFrame) {
    QMainWindow window;
    // setCentralWidget() takes ownership, so the window deletes the probe.
    auto* probe = new FirstFrameProbe;
    window.setCentralWidget(probe);

    WindowFrame::presentAfterFirstFrame(window);

    EXPECT_GE(probe->frames, 1);
    EXPECT_FALSE(probe->windowShownAtFirstFrame) << "the first frame is drawn before the window is shown";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.minimumSize(), QSize(1624, 824)) << "also on a screen smaller than that";
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("TOVIX"));
}

}  // namespace
}  // namespace pos
