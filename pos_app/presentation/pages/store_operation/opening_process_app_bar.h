#pragma once

#include <memory>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "application/store_operation/app_bar_opening_process_cubit.h"
#include "platform/clock.h"
#include "platform/store_worker.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

class HomeCubit;

// The bar's content: the store's code and name on the left, the clock (and the
// user's name when asked) on the right, white on the primary colour. Its clock
// ticks every second while it is shown.
class OpeningProcessAppContent : public QWidget {
    Q_OBJECT
public:
    OpeningProcessAppContent(AppBarOpeningProcessCubit& cubit, bool isShowUserName, std::shared_ptr<const Clock> clock,
                             QWidget* parent = nullptr);

    QString storeText() const;
    QString clockText() const;
    // Null unless the user's name is shown.
    QLabel* userName() const { return userName_; }
    const QTimer& ticker() const { return ticker_; }

    // Reads the clock again; the ticker calls it every second while shown.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render(const AppBarOpeningProcessState& state);

    std::shared_ptr<const Clock> clock_;
    QLabel* store_;
    QLabel* clockLabel_;
    QLabel* userName_ = nullptr;
    QTimer ticker_;
    Subscription subscription_;
};

// The top bar of the store-opening screens, the main menu and the login page,
// 56 pixels high. It reads the register's store and user once, when it is
// made. On the main menu (`home` given) it builds its content anew, with a new
// clock, on every change of the menu's state; the texts are not read again.
class OpeningProcessAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;

    // The register's store and user are read on `worker`; the time is `clock`'s.
    OpeningProcessAppBar(const AppBarOpeningProcessCubit::Services& services, std::shared_ptr<StoreWorker> worker,
                         std::shared_ptr<const Clock> clock, HomeCubit* home, bool isShowUserName,
                         QWidget* parent = nullptr);
    ~OpeningProcessAppBar() override;

    AppBarOpeningProcessCubit& cubit() { return *cubit_; }
    OpeningProcessAppContent* content() const { return content_; }

private:
    void buildContent();

    std::unique_ptr<AppBarOpeningProcessCubit> cubit_;
    std::shared_ptr<const Clock> clock_;
    bool isShowUserName_;
    QWidget* frame_;
    QPointer<OpeningProcessAppContent> content_;
    Subscription homeSubscription_;
};

}  // namespace pos
