#pragma once

#include <memory>

#include <QTimer>
#include <QWidget>

#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

// The right end of the app bar: the date and time, refreshed every second, above
// the current store's name, which its own holder reads when the bar is made.
class DefaultTrailing : public QWidget {
    Q_OBJECT
public:
    // std::invalid_argument without a clock, a store service or a worker.
    explicit DefaultTrailing(const AppBarSources& sources, QWidget* parent = nullptr);

    // "yyyy/MM/dd (EE) HH:mm" with the display language's short weekday name.
    static QString clockText(TimePoint time);

    QString clockLine() const;
    QString storeLine() const;
    const QTimer& ticker() const { return ticker_; }

public slots:
    // Reads the clock again; the ticker calls it every second while the bar is shown.
    void refreshClock();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<const Clock> clock_;
    QLabel* clockLabel_;
    QLabel* storeLabel_;
    QTimer ticker_;
    std::unique_ptr<StoreNameCubit> storeName_;
    // After the holder: let go of first.
    Subscription listening_;
};

}  // namespace pos
