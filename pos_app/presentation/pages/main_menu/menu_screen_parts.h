#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace pos {

// The plain titles and buttons of RoleScanner and StoreInformation.
struct MenuScreenParts {
    // A plain text with 24 pixels above and below.
    static QWidget* title(const QString& text);
    // A plain button at least 100 x 50 pixels, its label white at 26.
    static QAbstractButton* button(const QString& label);
    // Opens `route` in the navigator that shows `page`.
    static void push(QWidget* page, const char* route);
};

}  // namespace pos
