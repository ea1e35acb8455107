#pragma once

#include <QWidget>

namespace pos {

// The small red badge that marks a required form field.
class RequireWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* text = "必须";

    explicit RequireWidget(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(49, 27); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pos
