#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "design_system_widgets/input_guard.h"
#include "domain/utils/scan_code_reader.h"

class QKeyEvent;

namespace pos {

// The key of a Qt key event as the scan area reads it. Left and right Alt are
// told apart by the platform's native key data; without it Alt counts as left.
ScanKey scanKeyOf(const QKeyEvent& event);

// The part of a screen in which scanning is allowed. While it or a control
// inside it holds the focus it reads every key-down, automatic repeats too
// (without consuming it: the focused control still gets the key), and hands
// each code ended by Enter, the keypad's Enter or Left Alt to `onScan`. It asks
// for English input while it holds the focus and for half-width katakana when
// the focus leaves it. What it read before the focus came back (keys typed
// over a dialog that has closed since) is dropped.
class ScanAreaWidget : public QWidget {
    Q_OBJECT
public:
    using OnScan = std::function<void(const QString& code)>;

    ScanAreaWidget(OnScan onScan, QWidget* child, QWidget* parent = nullptr);
    ~ScanAreaWidget() override;

    QWidget* child() const { return child_; }
    QString pendingText() const { return QString::fromStdString(reader_.pending()); }
    // True while the area or a control inside it holds the keyboard focus.
    bool holdsFocus() const;
    // Gives the keyboard focus back to the area (dialogs do it when they close).
    void requestFocus();
    // While on, a code scanned while the focus is outside the area (a dialog
    // over the screen) is the area's own: it goes to `onScan`. The Enter that
    // ends it is kept from the dialog: a scan never presses the dialog's
    // button. A text field keeps its own keys: its dialog reads the scanner.
    void readKeysOverDialogs(bool on);
    // Otherwise a code scanned over a dialog goes to `refused` (none: it is
    // not read at all), its Enter kept from the dialog just the same.
    void refuseScansOverDialogs(OnScan refused) { refused_ = std::move(refused); }
    // Hands a code read elsewhere (by a dialog that has closed since) on as if scanned here.
    void takeScan(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchTree(QObject* object);
    void focusChanged();
    // The code the key ended, if it ended one.
    std::optional<std::string> readKey(const QKeyEvent& event);
    InputGuard::KeyUse readOverDialog(QObject* watched, const QKeyEvent& event);

    OnScan onScan_;
    OnScan refused_;
    QWidget* child_;
    ScanCodeReader reader_;
    bool hadFocus_ = false;
    bool hadPrimaryFocus_ = false;
    bool focusAsked_ = false;
    bool overDialogs_ = false;
};

}  // namespace pos
