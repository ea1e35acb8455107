#pragma once

#include <QWidget>

#include "application/home/home_cubit.h"
#include "platform/subscription.h"
#include "presentation/pages/app/session_scope.h"
#include "presentation/pages/home/home_drawer_widget.h"

class QAbstractButton;
class QStackedWidget;

namespace pos {

// A simple page (route "HomePage"): a standard app bar titled "Home Page"
// whose menu button opens the drawer, and an empty body.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(const SessionScope& scope, QWidget* parent = nullptr);
    ~HomePage() override;

    HomeCubit& home() { return home_; }
    HomeDrawerWidget* drawer() const { return drawer_; }
    QAbstractButton* menuButton() const { return menuButton_; }
    void openDrawer();
    void closeDrawer();
    bool drawerOpen() const;
    // What the body shows: 0 loading, 1 error, 2 nothing.
    int bodyIndex() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const HomeState& state);
    void placeDrawer();

    HomeCubit home_;
    QStackedWidget* body_;
    QAbstractButton* menuButton_;
    QWidget* scrim_;
    HomeDrawerWidget* drawer_;
    Subscription subscription_;
};

}  // namespace pos
