#pragma once

#include <QSize>

class QMainWindow;

namespace pos {

// The register's window: once its content has drawn its first frame, it gets
// its minimum and initial size, is centred on its screen, titled and shown
// maximised. Until then nothing of it is on screen.
struct WindowFrame {
    static constexpr QSize size{1624, 824};
    static constexpr const char* title = "TOVIX";

    static void presentAfterFirstFrame(QMainWindow& window);
};

}  // namespace pos
