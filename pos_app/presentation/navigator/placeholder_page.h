#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace pos {

// Stands where a screen is not built yet: a plain page that names its route
// (and the argument it was opened with), so every route can be reached.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& routeName, const QVariant& argument = {}, QWidget* parent = nullptr);

    const QString& routeName() const { return routeName_; }

private:
    QString routeName_;
};

}  // namespace pos
