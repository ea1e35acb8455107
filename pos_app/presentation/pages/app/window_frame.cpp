#include "presentation/pages/app/window_frame.h"

#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>

namespace pos {

void WindowFrame::presentAfterFirstFrame(QMainWindow& window) {
    // The first frame is drawn before the window is mapped, so the window
    // never shows unsized or empty: laid out, polished, its images made. Its
    // pixels are thrown away, so it is drawn onto a single pixel rather than
    // filling an image of the window's size layer after layer.
    if (QWidget* content = window.centralWidget()) {
        window.resize(size);
        window.ensurePolished();
        QImage frame(1, 1, QImage::Format_ARGB32_Premultiplied);
        content->render(&frame);
    }
    window.setMinimumSize(size);
    window.resize(size.expandedTo(window.minimumSize()));
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.setWindowTitle(QString::fromLatin1(title));
    window.show();
    if (!window.isMaximized()) window.showMaximized();
}

}  // namespace pos
