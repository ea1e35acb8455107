#pragma once

#include <QString>
#include <QVariant>

namespace pos {

// What a route is pushed with: its name and an argument for its page.
struct RouteSettings {
    QString name;
    QVariant argument;
};

}  // namespace pos
