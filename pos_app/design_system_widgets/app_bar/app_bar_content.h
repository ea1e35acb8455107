#pragma once

#include <optional>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "design_system_widgets/app_bar/app_bar_sources.h"

namespace pos {

class BaseButton;

// The back arrow of the app bar; a press ends the nearest route.
class HomeIcon : public QAbstractButton {
    Q_OBJECT
public:
    explicit HomeIcon(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The usual content of the app bar: the back button ("Return" beside the arrow
// when a title is given; the title itself is shown by the screen), the actions,
// and the trailing part (the clock and store name unless another is given).
class AppBarContent : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<QString> title;
        QList<QWidget*> actions;
        QWidget* trailing = nullptr;  // none: a DefaultTrailing over `sources`
        AppBarSources sources;        // the page's scope's
    };

    explicit AppBarContent(const Params& params, QWidget* parent = nullptr);

    BaseButton* backButton() const { return backButton_; }
    QWidget* trailing() const { return trailing_; }
    // "Return" when a title was given; empty otherwise.
    QString homeTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BaseButton* backButton_;
    QWidget* homeTitle_ = nullptr;
    QWidget* trailing_;
};

// The bar at the top of a screen: 56 pixels high by default, in the primary colour.
class TovixAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultHeight = 56;

    explicit TovixAppBar(QWidget* child, std::optional<QColor> color = std::nullopt,
                         std::optional<QSize> preferredSize = std::nullopt, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    QColor color_;
    std::optional<QSize> preferredSize_;
};

}  // namespace pos
