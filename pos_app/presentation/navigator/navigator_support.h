#pragma once

#include <QString>
#include <QWidget>

#include "presentation/navigator/navigator.h"

namespace pos {

// One section of the window: a nested navigator with its initial route and
// route factory, and the handling of the system's back request.
class NavigatorSupport : public QWidget {
    Q_OBJECT
public:
    NavigatorSupport(const QString& initialRoute, Navigator::RouteFactory factory, QWidget* parent = nullptr);

    Navigator* navigator() const { return navigator_; }

    // The nested navigator pops its top page; only when it has nothing to
    // pop does the request go on to the navigators around this section.
    // False when nobody took it.
    bool handleBackRequest();

protected:
    // The back key and the mouse's back button are the system's back request.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Navigator* navigator_;
};

}  // namespace pos
