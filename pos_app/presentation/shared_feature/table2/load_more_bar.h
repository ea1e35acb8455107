#pragma once

#include <QWidget>

namespace pos {

// Under the last row of a paged grid while more rows load: a white bar with a
// thin top line and a spinner in the theme's primary colour.
class LoadMoreBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 60;

    explicit LoadMoreBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pos
