/*
 * Turns the theme into what Qt's own widgets understand: application fonts, a palette and one
 * style sheet. The theme is built at first use and shared from then on by reference. Applying it
 * registers the font substitutes first, then sets fonts and palette, and installs the style sheet
 * last. The sheet picks out special buttons and faulty inputs by the dynamic properties buttonKind
 * and hasError, which widgets have to set themselves.
 */
#include "utils/theme/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "utils/theme/app_appearance.h"

namespace pos {
namespace {

// Writes #AARRGGBB, which keeps the alpha: labelHalf becomes #806d788d. An invalid colour would
// come out as black, not as nothing, so only set colours belong here.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

// Style sheets list top, right, bottom, left, whereas QMargins is built from left, top, right,
// bottom. QMargins(45, 28, 45, 28) gives "28px 45px 28px 45px".
QString padding(const QMargins& m) {
    return QStringLiteral("%1px %2px %3px %4px").arg(m.top()).arg(m.right()).arg(m.bottom()).arg(m.left());
}

}  // namespace

const ThemeData& AppTheme::light() {
    // A local static is initialised once even if threads race for it, and the returned reference
    // stays valid until the program's static objects are destroyed.
    static const ThemeData theme = AppAppearance::getThemeData();
    return theme;
}

QStringList AppTheme::gothicFamilies() { return {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")}; }

void AppTheme::installFonts() {
    // Leaves substitutes that are already registered as they are, so a repeated call changes
    // nothing.
    if (QFont::substitutes(TextStyle::defaultFamily).isEmpty()) {
        QFont::insertSubstitutions(TextStyle::defaultFamily, gothicFamilies());
    }
}

QString AppTheme::styleSheet(const ThemeData& theme) {
    const ButtonThemeData& raised = theme.raisedButton;
    const ButtonThemeData& outlined = theme.outlinedButton;
    const ButtonThemeData& filled = theme.filledButton;
    const InputDecorationThemeData& input = theme.inputDecoration;
    const ScrollbarThemeData& bar = theme.scrollbar;
    QString sheet;
    // Dereferences the tooltip colour unchecked; a theme passed in must have it set.
    sheet += QStringLiteral("QToolTip { color: %1; }\n").arg(css(*theme.tooltipText.color));
    // This is the base rule for every push button. The rules for the button kinds below override
    // parts of it and inherit the rest, such as the missing border of the filled kind.
    sheet += QStringLiteral(
                 "QPushButton { background: %1; color: %2; padding: %3; border: none; border-radius: 0px; }\n"
                 "QPushButton:disabled { background: %4; }\n")
                 .arg(css(raised.background), css(raised.foreground), padding(raised.padding),
                      css(raised.disabledBackground));
    // The outlined theme has an invalid background, hence the literal "transparent". Its padding
    // is also written out here and not read from the theme.
    sheet += QStringLiteral(
                 "QPushButton[buttonKind=\"outlined\"] { background: transparent; color: %1; border: 1px solid %2; "
                 "border-radius: %3px; padding: 8px 16px; }\n")
                 .arg(css(outlined.foreground), css(outlined.edge))
                 .arg(outlined.radius);
    sheet +=
        QStringLiteral(
            "QPushButton[buttonKind=\"filled\"] { background: %1; color: %2; padding: %3; border-radius: %4px; }\n")
            .arg(css(filled.background), css(filled.foreground), padding(filled.padding))
            .arg(filled.radius);
    // Each arg call fills the lowest markers still open: border takes %1, radius %2, and the last
    // call %3 and %4. After hasError changes on a widget already styled, it must be polished again
    // before the error border shows.
    sheet += QStringLiteral(
                 "QLineEdit, QPlainTextEdit, QTextEdit { background: white; color: black; border: 1px solid %1; "
                 "border-radius: %2px; padding: %3; }\n"
                 "QLineEdit[hasError=\"true\"], QPlainTextEdit[hasError=\"true\"] { border-color: %4; }\n")
                 .arg(css(input.border))
                 .arg(input.radius)
                 .arg(padding(input.contentPadding), css(input.errorBorder));
    // A marker used twice is filled in both places by one arg, so thickness serves as width of the
    // vertical bar and height of the horizontal one. Zero-sized line buttons remove the arrows.
    sheet += QStringLiteral(
                 "QScrollBar:vertical { width: %1px; background: %2; border-left: 1px solid %3; }\n"
                 "QScrollBar:horizontal { height: %1px; background: %2; border-top: 1px solid %3; }\n"
                 "QScrollBar::handle { background: %4; border-radius: %5px; }\n"
                 "QScrollBar::handle:vertical { min-height: %6px; }\n"
                 "QScrollBar::handle:horizontal { min-width: %6px; }\n"
                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
                 .arg(bar.thickness)
                 .arg(css(bar.track), css(bar.trackEdge), css(bar.thumb))
                 .arg(bar.radius)
                 .arg(bar.minThumbLength);
    // The name after # is the one Qt itself gives the calendar's navigation bar; with another name
    // the rule would match nothing, without any error.
    sheet += QStringLiteral(
                 "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }\n"
                 "QCalendarWidget QAbstractItemView { selection-background-color: %1; }\n")
                 .arg(css(theme.datePicker.accent));
    // 4 and 5 are the values of QFrame::HLine and QFrame::VLine, so only separator lines take the
    // divider colour.
    sheet += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }\n")
                 .arg(css(theme.dividerColor));
    return sheet;
}

void AppTheme::apply(QApplication& application) {
    installFonts();
    const ThemeData& theme = light();
    // The general font goes first, since setting it discards fonts set earlier for single widget
    // classes.
    application.setFont(AppAppearance::getFontStyle().font());
    application.setFont(theme.raisedButton.textStyle->font(), "QPushButton");
    application.setFont(theme.tooltipText.font(), "QToolTip");

    // Starts from the current palette, so roles not named below keep their colours.
    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, theme.scaffoldBackground);
    palette.setColor(QPalette::WindowText, theme.colorScheme.onBackground);
    palette.setColor(QPalette::Base, theme.colorScheme.surface);
    palette.setColor(QPalette::Text, theme.colorScheme.onBackground);
    palette.setColor(QPalette::Button, theme.raisedButton.background);
    palette.setColor(QPalette::ButtonText, theme.raisedButton.foreground);
    palette.setColor(QPalette::Highlight, theme.colorScheme.primary);
    palette.setColor(QPalette::HighlightedText, theme.colorScheme.onPrimary);
    palette.setColor(QPalette::PlaceholderText, *theme.inputDecoration.hintStyle.color);
    palette.setColor(QPalette::ToolTipBase, theme.colorScheme.surface);
    palette.setColor(QPalette::ToolTipText, *theme.tooltipText.color);
    // The calls above set a role for all colour groups at once, so the disabled colours must
    // follow them or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, theme.disabledColor);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme.disabledColor);
    application.setPalette(palette);
    application.setStyleSheet(styleSheet(theme));
}

}  // namespace pos
