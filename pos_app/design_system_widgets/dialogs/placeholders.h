#pragma once

#include <QWidget>

namespace pos {

class ProgressSpinner;

// Shown in place of a screen's content after it failed: the message, centred.
class AppErrorWidget : public QWidget {
    Q_OBJECT
public:
    explicit AppErrorWidget(const QString& message, QWidget* parent = nullptr);
};

// Shown in place of a screen's content while it loads: a centred spinner.
class AppLoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit AppLoadingWidget(QWidget* parent = nullptr);
};

// The blocking progress layer: a spinner over the theme's overlay colour that
// takes every pointer press meant for what it covers.
class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A spinner above the text "Counting ...", while a table counts its rows.
class CountingRecordLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* text = "Counting ...";

    explicit CountingRecordLoadingIndicator(QWidget* parent = nullptr);
};

}  // namespace pos
