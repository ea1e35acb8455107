#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

namespace pos {

// One text style of the theme. Every style the theme defines uses the family
// "MSGOTHIC", which the register's fonts serve (AppFonts).
struct TextStyle {
    static constexpr const char* defaultFamily = "MSGOTHIC";

    QString family = defaultFamily;
    double size = 12;
    int weight = 500;
    double letterSpacing = 1.2;
    std::optional<QColor> color;  // none: the surrounding colour

    // The font to draw with: pixel size, weight and absolute letter spacing.
    QFont font() const;
    QColor colorOr(const QColor& fallback) const { return color.value_or(fallback); }

    TextStyle withColor(const QColor& value) const;
    TextStyle withSize(double value) const;  // the letter spacing stays
    TextStyle withWeight(int value) const;

    bool operator==(const TextStyle&) const = default;
};

// Weights by name, each a copy of the style with that weight.
struct FontWeights {
    static TextStyle light(const TextStyle& style) { return style.withWeight(300); }
    static TextStyle regular(const TextStyle& style) { return style.withWeight(400); }
    static TextStyle medium(const TextStyle& style) { return style.withWeight(500); }
    static TextStyle semiBold(const TextStyle& style) { return style.withWeight(600); }
    static TextStyle bold(const TextStyle& style) { return style.withWeight(700); }
};

}  // namespace pos
