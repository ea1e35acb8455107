/*
 * Keeps a vector of routes in step with the pages of a stacked widget. Both kinds of push and the
 * replacement end in place(), which shows the page and records its route; pop and replacement end
 * in release(), which retires the page and queues the answer to its pusher. Once discarded, the
 * navigator refuses all of these and drops answers still queued.
 */
#include "presentation/navigator/navigator.h"

#include <optional>
#include <string>

#include <QMetaObject>

#include "design_system_widgets/first_frame_log.h"
#include "design_system_widgets/input_guard.h"

namespace pos {

namespace {

// A page pushed without a route is named by its class.
std::string routeName(const QString& name, const QWidget* page) {
    return name.isEmpty() ? screenName(page) : name.toStdString();
}

}  // namespace

Navigator::Navigator(RouteFactory factory, const QString& initialRoute, QWidget* parent)
    : QStackedWidget(parent), factory_(std::move(factory)) {
    // The factory runs inside this constructor, so it must be usable already; nobody can be
    // connected to routesChanged yet.
    push(initialRoute);
}

Navigator::~Navigator() = default;

Navigator* Navigator::of(QWidget* widget) {
    // The walk begins at the widget itself, so a navigator passed in is its own answer.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
    }
    return nullptr;
}

QWidget* Navigator::push(const QString& name, const QVariant& argument, OnPopped onPopped) {
    if (discarded_) return nullptr;
    // Called before the stack is touched, so a throw changes nothing.
    QWidget* page = factory_(RouteSettings{name, argument});
    if (!page) page = new QWidget;
    return place(Route{name, page, std::move(onPopped)});
}

QWidget* Navigator::pushPage(QWidget* page, OnPopped onPopped) {
    if (discarded_) {
        // The page was handed over with the call, so a refused one is deleted here and the caller
        // must not use it again.
        delete page;
        return nullptr;
    }
    return place(Route{QString(), page, std::move(onPopped)});
}

QWidget* Navigator::pushReplacement(const QString& name, const QVariant& argument, OnPopped onPopped) {
    if (discarded_) return nullptr;
    QWidget* page = factory_(RouteSettings{name, argument});
    if (!page) page = new QWidget;
    std::optional<Route> replaced;
    if (!routes_.empty()) {
        // Taken off before the new route goes on, so depth stays the same: [A, B] becomes [A],
        // then [A, C].
        replaced = std::move(routes_.back());
        routes_.pop_back();
    }
    QWidget* placed = place(Route{name, page, std::move(onPopped)});
    // Released only after the new page is current, so no lower page shows in between. The replaced
    // route's pusher gets an invalid QVariant as its result.
    if (replaced) release(std::move(*replaced), QVariant());
    return placed;
}

bool Navigator::pop(const QVariant& result) {
    if (discarded_ || !canPop()) return false;
    Route top = std::move(routes_.back());
    routes_.pop_back();
    if (QWidget* below = currentPage()) {
        // The page below is made current before the top one is removed, so the choice of the next
        // page is not left to QStackedWidget.
        setCurrentWidget(below);
        logFirstFrame(below, "page " + routeName(routes_.back().name, below) + ": drawn");
        InputGuard::shown(below);
    }
    release(std::move(top), result);
    Q_EMIT routesChanged();
    return true;
}

QWidget* Navigator::place(Route route) {
    QWidget* page = route.page;
    addWidget(page);
    setCurrentWidget(page);
    logFirstFrame(page, "page " + routeName(route.name, page) + ": drawn");
    // The second tap of a double tap was aimed at the page before.
    InputGuard::shown(page);
    routes_.push_back(std::move(route));
    Q_EMIT routesChanged();
    return page;
}

void Navigator::release(Route route, const QVariant& result) {
    // The pointer is null if the page was destroyed elsewhere; its pusher is still told.
    if (route.page) {
        removeWidget(route.page);
        route.page->hide();
        route.page->deleteLater();
    }
    if (!route.onPopped) return;
    // The pusher hears of it after the popping code has returned, and only
    // while this navigator is still in the window.
    QMetaObject::invokeMethod(
        this,
        [this, onPopped = std::move(route.onPopped), result] {
            // Checked on delivery, as discard() may come between the queueing and this call.
            if (!discarded_) onPopped(result);
        },
        Qt::QueuedConnection);
}

}  // namespace pos
