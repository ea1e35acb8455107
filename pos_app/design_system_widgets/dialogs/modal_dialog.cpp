#include "design_system_widgets/dialogs/modal_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "utils/theme/app_theme.h"

namespace pos {

DialogPanel::DialogPanel(QWidget* parent) : QWidget(parent), radius_(AppTheme::current().dialogRadius) {}

void DialogPanel::setCornerRadius(qreal radius) {
    radius_ = radius;
    update();
}

void DialogPanel::setOutline(const QColor& color) {
    outline_ = color;
    update();
}

void DialogPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline_.isValid() ? QPen(outline_, 1) : Qt::NoPen);
    painter.setBrush(AppTheme::current().dialogBackground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

ModalDialog::ModalDialog(QWidget* context)
    : QDialog(context ? context->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      panel_(new DialogPanel(this)),
      panelLayout_(new QVBoxLayout(panel_)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 0, 0, Qt::AlignCenter);
}

ModalDialog::~ModalDialog() = default;

QColor ModalDialog::barrierColor() { return QColor::fromRgba(0x8A000000); }

QSize ModalDialog::hostSize() const {
    if (const QWidget* host = parentWidget()) return host->window()->size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableSize() : QSize(1624, 824);
}

void ModalDialog::coverHost() {
    if (const QWidget* host = parentWidget()) {
        const QWidget* window = host->window();
        setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
}

void ModalDialog::openWith(OnResult onResult) {
    onResult_ = std::move(onResult);
    coverHost();
    open();
}

void ModalDialog::showEvent(QShowEvent* event) {
    coverHost();
    QDialog::showEvent(event);
}

void ModalDialog::finish(Result result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    done(result ? QDialog::Accepted : QDialog::Rejected);
    OnResult onResult = std::move(onResult_);
    Q_EMIT ended();
    if (onResult) onResult(result);
    if (deleteWhenEnded_) deleteLater();
}

bool ModalDialog::dismissByUser() {
    if (busy_ || ended_) return false;
    finish(std::nullopt);
    return true;
}

void ModalDialog::reject() { dismissByUser(); }

void ModalDialog::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    if (busy_) {
        event->ignore();
        return;
    }
    event->accept();
    finish(std::nullopt);
}

void ModalDialog::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint()) && barrierDismissible_) dismissByUser();
    event->accept();
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barrierColor());
}

}  // namespace pos
