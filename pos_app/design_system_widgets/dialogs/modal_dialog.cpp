/*
 * Implements a modal layer that covers its host window, keeps the focus inside and ends once.
 * openWith() stores the callback, notes where the focus was, covers the host and shows the dialog;
 * from then on the event filter follows the host's size and focusMoved() pulls stray focus back.
 * Escape and barrier taps go through dismissByUser(), which respects busy_, and on to finish(),
 * where ended_ shuts off the other paths. Without a host the dialog is an application-modal window
 * over the primary screen, and the focus steps tied to a host are skipped.
 */
#include "design_system_widgets/dialogs/modal_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "design_system_widgets/first_frame_log.h"
#include "design_system_widgets/input_guard.h"
#include "platform/debug_log.h"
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
    // The half-pixel inset keeps the whole 1-pixel outline inside the widget; without it half the
    // stroke would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

ModalDialog::ModalDialog(QWidget* context)
    : QWidget(context ? context->window() : nullptr),
      host_(context ? context->window() : nullptr),
      panel_(new DialogPanel(this)),
      panelLayout_(new QVBoxLayout(panel_)) {
    if (host_) {
        hide();  // until it is opened, also when the window is shown
        host_->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &ModalDialog::focusMoved);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Centring keeps the panel at its own size instead of stretching it over the barrier.
    layout->addWidget(panel_, 0, 0, Qt::AlignCenter);
}

ModalDialog::~ModalDialog() = default;

// Black with alpha 0x8A, 138 of 255, so about 54 percent opaque.
QColor ModalDialog::barrierColor() { return QColor::fromRgba(0x8A000000); }

QSize ModalDialog::hostSize() const {
    if (host_) return host_->size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableSize() : QSize(1624, 824);
}

// A child is placed in the host's own coordinates, a window in those of the screen.
void ModalDialog::coverHost() {
    if (host_) {
        setGeometry(host_->rect());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
}

bool ModalDialog::holds(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

// Reads host_ unchecked: focusMoved() calls it only after matching a live widget's window to
// host_.
bool ModalDialog::isTopmost() const {
    // Siblings are kept in stacking order: the last open dialog is the one on top.
    const QObjectList& siblings = host_->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        const auto* dialog = qobject_cast<const ModalDialog*>(*it);
        if (dialog && dialog->opened_ && !dialog->ended_ && dialog->isVisible()) return dialog == this;
    }
    return false;
}

void ModalDialog::openWith(OnResult onResult) {
    onResult_ = std::move(onResult);
    opened_ = true;
    if (host_) {
        // Taken before the focus moves below, or it would name a control of this dialog.
        focusAfter_ = host_->focusWidget();
        coverHost();
        raise();
    }
    debugLog()->info("dialog {}: open", screenName(this));
    logFirstFrame(this, "dialog " + screenName(this) + ": drawn");
    show();
    // A press or key aimed at what stood here before never acts on the dialog.
    InputGuard::shown(this);
    // The keys go to the dialog, never to the page under it.
    if (host_ && !holds(host_->focusWidget()) && !focusNextPrevChild(true)) setFocus(Qt::OtherFocusReason);
}

void ModalDialog::showEvent(QShowEvent* event) {
    coverHost();
    QWidget::showEvent(event);
}

bool ModalDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) coverHost();
    return QWidget::eventFilter(watched, event);
}

// Runs on each focus change in the application. Lower dialogs of a stack fail isTopmost() and
// leave the focus to the top one. Setting the focus back calls this again, but then the new widget
// is inside the dialog and it returns at once.
void ModalDialog::focusMoved(QWidget* from, QWidget* to) {
    if (!opened_ || ended_ || !to || to->window() != host_ || holds(to) || !isTopmost()) return;
    // A control below asked for the focus: it has it once the dialog has ended.
    focusAfter_ = to;
    if (holds(from)) {
        from->setFocus(Qt::OtherFocusReason);
    } else if (!focusNextPrevChild(true)) {
        setFocus(Qt::OtherFocusReason);
    }
}

// Walks the window's whole focus chain and skips what lies outside the dialog: Tab on its last
// control passes the page's controls and lands on its first one. The starting widget is tested
// last, so a lone control keeps the focus. False means that nothing here can take it.
bool ModalDialog::focusNextPrevChild(bool next) {
    if (!host_ || ended_) return QWidget::focusNextPrevChild(next);
    QWidget* focused = host_->focusWidget();
    QWidget* start = holds(focused) ? focused : this;
    QWidget* widget = start;
    do {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (widget != this && isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (widget && widget != start);
    return false;
}

// Acts only while the dialog holds the focus, so a focus that has already gone elsewhere is left
// alone.
void ModalDialog::giveBackFocus() {
    if (!host_) return;
    QWidget* focused = host_->focusWidget();
    if (!holds(focused)) return;
    QWidget* after = focusAfter_;
    if (after && after->window() == host_ && after->isVisible() && after->isEnabled()) {
        after->setFocus(Qt::OtherFocusReason);
    } else {
        focused->clearFocus();
    }
}

void ModalDialog::finish(Result result) {
    if (ended_) return;
    // Set before giveBackFocus(), or focusMoved() would pull the focus back into the dialog.
    ended_ = true;
    result_ = result;
    giveBackFocus();
    hide();
    debugLog()->info("dialog {}: closed", screenName(this));
    // What lay under it is on screen again: the rest of the press that ended it is not its.
    if (host_) InputGuard::shown(host_);
    // The callback runs from a local, after the slots of ended(). Deletion is deferred because
    // this can run inside an event handler of the dialog or of one of its controls.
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

// A plain Escape is accepted even when refused as busy, so it does not pass on to the host.
void ModalDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismissByUser();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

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

// Accepted in either case, so the press does not go on to the host window. Presses that the panel
// ignores arrive here too, and the geometry test keeps them from dismissing the dialog.
void ModalDialog::mousePressEvent(QMouseEvent* event) {
    if (!panel_->geometry().contains(event->position().toPoint()) && barrierDismissible_) dismissByUser();
    event->accept();
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barrierColor());
}

}  // namespace pos
