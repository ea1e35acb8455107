#include "design_system_widgets/scan_area/scan_area_widget.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "ime_mode_switch/ime_mode_switch.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Native key data that marks the right Alt key: the X11 keysym Alt_R, or the
// extended-key bit of the Windows scan code.
constexpr quint32 x11AltRight = 0xffea;
constexpr quint32 windowsExtendedKey = 0x100;

bool isRightAlt(const QKeyEvent& event) {
#ifdef Q_OS_WIN
    return (event.nativeScanCode() & windowsExtendedKey) != 0;
#else
    (void)windowsExtendedKey;
    return event.nativeVirtualKey() == x11AltRight;
#endif
}

void switchInput(LanguageIme mode, const char* logPrefix) {
    const std::string prefix = logPrefix;
    ImeModeSwitch().setLanguageIme(mode, [prefix](const ImeSwitchResult& result) {
        if (result.failure) debugLog()->debug("{}{}", prefix, result.failure->describe());
    });
}

}  // namespace

ScanKey scanKeyOf(const QKeyEvent& event) {
    using K = ScanKey::Kind;
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return ScanKey::of(K::numpadDigit, key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Enter:
                return ScanKey::of(K::numpadEnter);
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return ScanKey::of(K::numpadDecimal);
            case Qt::Key_Plus:
                return ScanKey::of(K::numpadAdd);
            case Qt::Key_Minus:
                return ScanKey::of(K::numpadSubtract);
            case Qt::Key_Asterisk:
                return ScanKey::of(K::numpadMultiply);
            case Qt::Key_Slash:
                return ScanKey::of(K::numpadDivide);
            case Qt::Key_Equal:
                return ScanKey::of(K::numpadEqual);
            default:
                break;
        }
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return ScanKey::of(K::function, key - Qt::Key_F1 + 1);
    switch (key) {
        case Qt::Key_Return:
            return ScanKey::of(K::enter);
        case Qt::Key_Enter:
            return ScanKey::of(K::numpadEnter);
        case Qt::Key_Alt:
            return ScanKey::of(isRightAlt(event) ? K::altRight : K::altLeft);
        case Qt::Key_AltGr:
            return ScanKey::of(K::altRight);
        case Qt::Key_Shift:
            return ScanKey::of(K::shift);
        case Qt::Key_Control:
            return ScanKey::of(K::control);
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return ScanKey::of(K::meta);
        case Qt::Key_CapsLock:
            return ScanKey::of(K::capsLock);
        case Qt::Key_Backspace:
            return ScanKey::of(K::backspace);
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return ScanKey::of(K::tab);
        case Qt::Key_Escape:
            return ScanKey::of(K::escape);
        case Qt::Key_Delete:
            return ScanKey::of(K::deleteKey);
        case Qt::Key_Insert:
            return ScanKey::of(K::insert);
        case Qt::Key_Home:
            return ScanKey::of(K::home);
        case Qt::Key_End:
            return ScanKey::of(K::end);
        case Qt::Key_PageUp:
            return ScanKey::of(K::pageUp);
        case Qt::Key_PageDown:
            return ScanKey::of(K::pageDown);
        case Qt::Key_Up:
            return ScanKey::of(K::arrowUp);
        case Qt::Key_Down:
            return ScanKey::of(K::arrowDown);
        case Qt::Key_Left:
            return ScanKey::of(K::arrowLeft);
        case Qt::Key_Right:
            return ScanKey::of(K::arrowRight);
        case Qt::Key_NumLock:
            return ScanKey::of(K::numLock);
        case Qt::Key_ScrollLock:
            return ScanKey::of(K::scrollLock);
        case Qt::Key_Print:
            return ScanKey::of(K::printScreen);
        case Qt::Key_Pause:
            return ScanKey::of(K::pause);
        case Qt::Key_Menu:
            return ScanKey::of(K::contextMenu);
        default:
            break;
    }
    // Below the special range a Qt key is the code point the key types, letters as capitals.
    if (key >= 0x20 && key < Qt::Key_Escape) return ScanKey::typing(static_cast<char32_t>(key));
    return ScanKey::of(K::unknown);
}

ScanAreaWidget::ScanAreaWidget(OnScan onScan, QWidget* child, QWidget* parent)
    : QWidget(parent), onScan_(std::move(onScan)), child_(child) {
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) layout->addWidget(child_);
    watchTree(this);
    connect(qApp, &QApplication::focusChanged, this, &ScanAreaWidget::focusChanged);
    // The area's own keys pass the guard of a page just shown: a scanner does not wait for it.
    InputGuard::addKeyReader(
        this, [this](QObject* watched, const QKeyEvent& event) { return readOverDialog(watched, event); });
    switchInput(LanguageIme::englishIme, "setLanguageIme ");
}

ScanAreaWidget::~ScanAreaWidget() = default;

void ScanAreaWidget::watchTree(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) watchTree(child);
    }
}

bool ScanAreaWidget::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void ScanAreaWidget::requestFocus() { setFocus(Qt::OtherFocusReason); }

void ScanAreaWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focusAsked_) {
        focusAsked_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void ScanAreaWidget::mousePressEvent(QMouseEvent* event) {
    // A tap that no control inside took brings the focus back for the scanner.
    if (!holdsFocus()) setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void ScanAreaWidget::focusChanged() {
    const bool focus = holdsFocus();
    const bool primary = QApplication::focusWidget() == this;
    if (focus == hadFocus_ && primary == hadPrimaryFocus_) return;
    if (focus && !hadFocus_ && !reader_.pending().empty()) {
        // Keys typed while a dialog was over the screen never start the next scan.
        debugLog()->info("scan area: {} characters read before the focus came back are dropped",
                         reader_.pending().size());
        reader_ = ScanCodeReader{};
    }
    hadFocus_ = focus;
    hadPrimaryFocus_ = primary;
    // Sent after the focused field's own request, so the scanner's keys arrive as plain Latin.
    QTimer::singleShot(0, this, [focus] {
        switchInput(focus ? LanguageIme::englishIme : LanguageIme::japaneseHalfWidthKatakanaIme, "setLanguageIme: ");
    });
}

std::optional<std::string> ScanAreaWidget::readKey(const QKeyEvent& event) {
    // A press marked as an automatic repeat still counts: X marks a fast scanner's equal characters so.
    const auto phase = event.type() == QEvent::KeyRelease ? ScanCodeReader::Phase::up : ScanCodeReader::Phase::down;
    std::optional<std::string> code = reader_.onKey(phase, scanKeyOf(event));
    // The time from a scan's last key to its painted row starts at this
    // line; a staff code is a password, so only its length is written.
    if (code) debugLog()->info("scan area: a code of {} characters ended", code->size());
    return code;
}

void ScanAreaWidget::readKeysOverDialogs(bool on) { overDialogs_ = on; }

void ScanAreaWidget::takeScan(const QString& code) {
    if (onScan_) onScan_(code);
}

InputGuard::KeyUse ScanAreaWidget::readOverDialog(QObject* watched, const QKeyEvent& event) {
    using Use = InputGuard::KeyUse;
    QWidget* focused = QApplication::focusWidget();
    // Read once, at the focused control, and only while the area is on screen.
    if (!focused || watched != focused || !isVisible()) return Use::none;
    if (focused == this || isAncestorOf(focused)) {
        // Escape, Tab, Enter or an arrow of the hand that just closed a dialog
        // over the area is no part of a code: it never reaches the page.
        const ScanKey key = scanKeyOf(event);
        const bool named = ScanCodeReader::endsCode(key) ? reader_.pending().empty() : !scanKeyLabel(key).empty();
        const bool typing = key.kind == ScanKey::Kind::character || key.kind == ScanKey::Kind::numpadDigit;
        if (event.type() == QEvent::KeyPress && named && !typing && InputGuard::strayKey(focused)) {
            debugLog()->info("scan area: a key of a burst begun over a dialog is dropped");
            return Use::taken;
        }
        return Use::scanned;  // read by the area's own filter
    }
    if (!overDialogs_ && !refused_) return Use::none;
    for (const QWidget* up = focused; up; up = up->parentWidget()) {
        if (qobject_cast<const ScanAreaWidget*>(up)) return Use::none;  // a dialog's own scan area reads it
    }
    if (focused->testAttribute(Qt::WA_InputMethodEnabled)) return Use::none;
    // Only what a scanner types: the dialog keeps Escape, Tab and the arrows,
    // and an ending key with nothing before it is the cashier's.
    const ScanKey key = scanKeyOf(event);
    const bool ends = ScanCodeReader::endsCode(key);
    if (ends ? reader_.pending().empty()
             : key.kind != ScanKey::Kind::character && key.kind != ScanKey::Kind::numpadDigit) {
        return Use::none;
    }
    const std::optional<std::string> code = readKey(event);
    if (!code) return ends ? Use::taken : Use::scanned;
    const QString scanned = QString::fromStdString(*code);
    if (overDialogs_) {
        if (onScan_) onScan_(scanned);
    } else {
        debugLog()->info("scan area: a code scanned over a dialog is refused");
        refused_(scanned);
    }
    return Use::taken;
}

bool ScanAreaWidget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded: {
            QObject* added = static_cast<QChildEvent*>(event)->child();
            if (added->isWidgetType()) watchTree(added);
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key that no control takes climbs to the parents: read it once, at the focused control.
            if (watched == QApplication::focusWidget()) {
                if (const auto code = readKey(*static_cast<QKeyEvent*>(event)); code && onScan_) {
                    onScan_(QString::fromStdString(*code));
                }
            }
            break;
        default:
            break;
    }
    return false;  // the area's own keys go on to their control
}

}  // namespace pos
