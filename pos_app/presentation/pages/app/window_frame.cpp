#include "presentation/pages/app/window_frame.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include "platform/memory_prefault.h"

namespace pos {
namespace {

// The first frame fills the whole of the window's pixels. Written to for the
// first time, each of their pages is a fault of its own, some 1,300 at the
// register's size, and on a virtual machine those cost more than the drawing;
// one call maps them all. It waits for the first expose, when the window has
// the size the window manager gave it, so no buffer is mapped for nothing.
class FirstFramePixels final : public QObject {
public:
    explicit FirstFramePixels(QWidget& window) : QObject(&window), window_(window) {
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !window_.windowHandle()->isExposed()) return false;
        watched->removeEventFilter(this);
        if (QBackingStore* store = window_.backingStore()) {
            store->resize(window_.size());
            if (const auto* pixels = dynamic_cast<const QImage*>(store->paintDevice())) {
                prefaultForWriting(pixels->constBits(), static_cast<std::size_t>(pixels->sizeInBytes()));
            }
        }
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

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
    window.winId();  // its native window, whose first expose is waited for
    new FirstFramePixels(window);
    window.show();
    if (!window.isMaximized()) window.showMaximized();
}

}  // namespace pos
