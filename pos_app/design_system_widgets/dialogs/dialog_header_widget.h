#pragma once

#include <QWidget>

namespace pos {

// The header bar of a dialog: 56 pixels high, top corners rounded by 24, the
// title on the left and, when asked, a close icon on the right that ends the
// dialog with no result.
class DialogHeaderWidget : public QWidget {
    Q_OBJECT
public:
    DialogHeaderWidget(const QString& title, bool showClose, QWidget* parent = nullptr);

    QWidget* closeIcon() const { return closeIcon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* closeIcon_ = nullptr;
};

}  // namespace pos
