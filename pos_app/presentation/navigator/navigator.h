#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QVariant>

#include "presentation/navigator/route_settings.h"
#include "utils/poppable_navigator.h"

namespace pos {

// A stack of full-size pages opened by route name. The route factory makes a
// page when its route is pushed; only the top page is shown. A page taken
// off the stack is deleted later, never while its own code may be running.
class Navigator : public QStackedWidget, public PoppableNavigator {
    Q_OBJECT
public:
    using RouteFactory = std::function<QWidget*(const RouteSettings&)>;
    // Told the result once the route has left the stack (popped or replaced).
    using OnPopped = std::function<void(const QVariant& result)>;

    // Starts with the initial route's page.
    Navigator(RouteFactory factory, const QString& initialRoute, QWidget* parent = nullptr);
    ~Navigator() override;

    // The nearest navigator at or above `widget`; null when there is none.
    static Navigator* of(QWidget* widget);

    // Shows the page of the named route on top. A factory that refuses the
    // settings (std::invalid_argument) leaves the stack as it was.
    QWidget* push(const QString& name, const QVariant& argument = {}, OnPopped onPopped = {});
    // A page that no table names (an anonymous route).
    QWidget* pushPage(QWidget* page, OnPopped onPopped = {});
    // The named route takes the place of the top route.
    QWidget* pushReplacement(const QString& name, const QVariant& argument = {}, OnPopped onPopped = {});

    // Takes the top page away and hands `result` to its pusher; false when
    // only the first page is left.
    bool pop(const QVariant& result = {});
    bool maybePop() override { return pop(); }

    bool canPop() const { return routes_.size() > 1; }
    int depth() const { return static_cast<int>(routes_.size()); }
    // The top route's name; empty for an anonymous one.
    QString currentRouteName() const { return routes_.empty() ? QString() : routes_.back().name; }
    QWidget* currentPage() const { return routes_.empty() ? nullptr : routes_.back().page.data(); }

    // The navigator is leaving the window: from now on it pushes and pops
    // nothing and tells no pusher anything.
    void discard() { discarded_ = true; }
    bool isDiscarded() const { return discarded_; }

signals:
    void routesChanged();

private:
    struct Route {
        QString name;
        QPointer<QWidget> page;
        OnPopped onPopped;
    };

    QWidget* place(Route route);
    void release(Route route, const QVariant& result);

    RouteFactory factory_;
    std::vector<Route> routes_;
    bool discarded_ = false;
};

}  // namespace pos
