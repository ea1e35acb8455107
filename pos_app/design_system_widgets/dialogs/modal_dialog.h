#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace pos {

// The white box in the middle of a dialog that holds its content.
class DialogPanel : public QWidget {
    Q_OBJECT
public:
    explicit DialogPanel(QWidget* parent = nullptr);
    void setCornerRadius(qreal radius);
    void setOutline(const QColor& color);  // invalid: none

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    QColor outline_;
};

// A modal dialog over the window of the control that opens it: a dimming
// barrier covers the whole window and the panel stands in its middle. It ends
// once, with a whole-number result or with none.
//
// The dialog is a child of that window, drawn over its contents: a window of
// its own with a translucent barrier paints black where no compositor runs
// (kiosk and virtual displays). While it is open it keeps the keyboard focus:
// a page below that asks for the focus gets it when the dialog has ended.
class ModalDialog : public QWidget {
    Q_OBJECT
public:
    using Result = std::optional<int>;
    using OnResult = std::function<void(Result)>;

    // `context` is any control of the window to cover; none opens over the screen.
    explicit ModalDialog(QWidget* context);
    ~ModalDialog() override;

    DialogPanel* panel() const { return panel_; }

    // A tap on the barrier ends the dialog with no result (the default).
    void setBarrierDismissible(bool dismissible) { barrierDismissible_ = dismissible; }
    bool barrierDismissible() const { return barrierDismissible_; }

    // While busy, Escape, "back" and barrier taps do nothing: the dialog guards work
    // under way. Code may still end it with `finish`.
    void setBusy(bool busy) { busy_ = busy; }
    bool isBusy() const { return busy_; }

    // Shows the dialog without waiting; `onResult` runs once, when it ends.
    void openWith(OnResult onResult = {});

    // Ends the dialog with `result` (none: no result). Does nothing once ended.
    void finish(Result result);

    // The "back" action of the user: ends with no result unless busy. False when refused.
    bool dismissByUser();

    bool hasEnded() const { return ended_; }
    Result dialogResult() const { return result_; }

    // The size of the window the dialog covers (the screen when none).
    QSize hostSize() const;

    // Deletes the dialog once it has ended (the default: true).
    void setDeleteWhenEnded(bool value) { deleteWhenEnded_ = value; }

    static QColor barrierColor();

signals:
    void ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Backtab go round the dialog's own controls.
    bool focusNextPrevChild(bool next) override;

    QVBoxLayout* panelLayout() const { return panelLayout_; }

private:
    void coverHost();
    bool holds(const QWidget* widget) const;
    bool isTopmost() const;
    void focusMoved(QWidget* from, QWidget* to);
    void giveBackFocus();

    QPointer<QWidget> host_;  // the window covered; none: the dialog is a window over the screen
    DialogPanel* panel_;
    QVBoxLayout* panelLayout_;
    QPointer<QWidget> focusAfter_;  // where the focus goes when the dialog has ended
    OnResult onResult_;
    Result result_;
    bool barrierDismissible_ = true;
    bool busy_ = false;
    bool opened_ = false;
    bool ended_ = false;
    bool deleteWhenEnded_ = true;
};

}  // namespace pos
