// Saves what an X display shows as a PNG: the end-to-end test's screenshots
// of the register on its virtual display.
//
//   screen_grab FILE.png [SECONDS]      (DISPLAY names the display)
//
// With SECONDS it waits, at most that long, until the screen is drawn (more
// than one colour) and still (two grabs a moment apart are the same), so a
// picture never catches a window half painted. Exit status 3: saved, but the
// screen never settled.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

QImage grab(QScreen& screen) { return screen.grabWindow(0).toImage(); }

// A blank display is one colour; a few samples tell a drawn one.
bool drawn(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixel(x, y) != first) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screen_grab FILE.png [SECONDS]\n");
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 0.0;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screen_grab: no screen\n");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    QImage image = grab(*screen);
    bool settled = seconds <= 0;
    while (!settled && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QImage next = grab(*screen);
        settled = drawn(next) && next == image;
        image = std::move(next);
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", argv[1]);
        return 1;
    }
    if (!settled) {
        std::fprintf(stderr, "screen_grab: the screen did not settle within %.1f s\n", seconds);
        return 3;
    }
    return 0;
}
