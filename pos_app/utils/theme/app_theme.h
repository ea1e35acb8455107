#pragma once

#include <QString>
#include <QStringList>

#include "utils/theme/theme_data.h"

class QApplication;

namespace pos {

// The register's one theme, used whatever the system's dark mode says.
class AppTheme {
public:
    // Built once; the controls read their colours, styles and extensions here.
    static const ThemeData& light();
    static const ThemeData& current() { return light(); }

    // Makes "MSGOTHIC" resolve to a Japanese gothic face: MS Gothic on Windows,
    // IPAGothic (fonts-ipafont-gothic) elsewhere. Safe to call more than once.
    static void installFonts();

    // Fonts, palette and the style sheet of Qt's own controls (tooltips, scroll
    // bars, line edits, push buttons, calendars) for the whole application.
    static void apply(QApplication& application);

    // The style sheet that `apply` installs.
    static QString styleSheet(const ThemeData& theme);

    // The families that stand for "MSGOTHIC", in order of preference.
    static QStringList gothicFamilies();
};

}  // namespace pos
