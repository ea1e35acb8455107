// A bare Qt window of the register's size, the yardstick of the start-up
// benchmark: it writes "first frame" to stderr when it has drawn once.
#include <cstdio>

#include <QApplication>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (painted_) return;
        painted_ = true;
        std::fprintf(stderr, "first frame\n");
        std::fflush(stderr);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1624, 824);
    window.setWindowTitle(QStringLiteral("TOVIX"));
    window.showMaximized();
    return QApplication::exec();
}
