#pragma once

#include <QWidget>

namespace pos {

// The product's logo, 87 pixels high.
class TovixLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr int logoHeight = 87;

    explicit TovixLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pos
