#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "platform/clock.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

class CheckOutCubit;

// The right end of the checkout's bar: the date and time, refreshed every
// second, above the cashier's name.
class CheckOutAppBarTrailing : public QWidget {
    Q_OBJECT
public:
    CheckOutAppBarTrailing(CheckOutCubit& checkOut, std::shared_ptr<const Clock> clock, QWidget* parent = nullptr);

    QString clockText() const;
    QString cashierName() const;
    const QTimer& ticker() const { return ticker_; }

public slots:
    void refreshClock();

private:
    std::shared_ptr<const Clock> clock_;
    QLabel* clockLabel_;
    QLabel* cashier_;
    QTimer ticker_;
    Subscription listening_;
};

// The checkout bar's content: a grey band holding Return, the title and the
// trailing part. Return runs `onReturn` (the page asks before a sale is dropped).
class CheckOutAppBarContent2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 84;

    CheckOutAppBarContent2(CheckOutCubit& checkOut, std::shared_ptr<const Clock> clock, std::function<void()> onReturn,
                           QWidget* parent = nullptr);

    QAbstractButton* returnButton() const { return return_; }
    QString title() const;
    CheckOutAppBarTrailing* trailing() const { return trailing_; }

private:
    QAbstractButton* return_;
    QLabel* title_;
    CheckOutAppBarTrailing* trailing_;
};

// The checkout page's app bar.
class CheckOutAppBar2 : public TovixAppBar {
    Q_OBJECT
public:
    explicit CheckOutAppBar2(CheckOutAppBarContent2* content, QWidget* parent = nullptr);

    CheckOutAppBarContent2* content() const { return content_; }

private:
    CheckOutAppBarContent2* content_;
};

}  // namespace pos
