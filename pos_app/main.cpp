#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/debug_log.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("POS Register");

    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.setMinimumSize(1624, 824);
    window.resize(1624, 824);
    window.setCentralWidget(new QLabel(QApplication::applicationName()));
    window.showMaximized();

    pos::debugLog()->info("register window shown");
    return QApplication::exec();
}
