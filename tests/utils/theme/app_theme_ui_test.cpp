/*
 * Pins the theme's fonts, text styles, sizes and colours to fixed numbers, and checks that the
 * installed font can draw the texts of the Japanese catalog. The font test gathers the characters
 * from the message catalog, then asks the resolved face for each one. The last test applies the
 * theme to the shared application object, so its font, palette and style sheet stay set for
 * whatever runs after it in the same process.
 */
#include "utils/theme/app_theme.h"

#include <set>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QRawFont>

#include "design_system_widgets/require_widget.h"
#include "generated/message_catalogs.h"
#include "utils/theme/app_appearance.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Every character of every Japanese catalog text, and the fixed texts the controls draw.
std::set<char32_t> japaneseCharacters() {
    std::set<char32_t> characters;
    const auto add = [&](const QString& text) {
        // Going through UCS-4 keeps a character outside the basic plane as one code point instead
        // of two surrogates. ASCII is left out, and the set drops repeats.
        for (const char32_t c : text.toUcs4()) {
            if (c > 0x7F) characters.insert(c);
        }
    };
    for (const MessageEntry& entry : MessageCatalogs::japanese()) {
        for (const MessageFragment& fragment : entry.message.fragments()) {
            add(QString::fromUtf8(fragment.literal.data(), static_cast<qsizetype>(fragment.literal.size())));
        }
    }
    add(QStringLiteral("￥¥月火水木金土日"));
    return characters;
}

TEST(AppTheme, MsGothicResolvesToAJapaneseFaceThatHasEveryGlyphTheRegisterShows) {
    AppTheme::installFonts();
    const QFont font = AppAppearance::getFontStyle().font();
    // QFontInfo reports the face that was actually matched; QFont::family() would merely repeat
    // the requested name.
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(AppTheme::gothicFamilies().contains(family))
        << "MSGOTHIC resolved to " << family.toStdString() << ", not a Japanese gothic face";

    // A raw font is one physical face without fallback, so a glyph borrowed from another font
    // cannot hide a gap here.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    std::string missing;
    for (const char32_t c : japaneseCharacters()) {
        // Gaps are collected rather than asserted one by one, so a failure lists all the missing
        // characters together.
        if (!raw.supportsCharacter(c)) missing += QString::fromUcs4(&c, 1).toStdString();
    }
    EXPECT_EQ(missing, "") << "characters " << family.toStdString() << " would draw as empty boxes";

    // The required-field badge's second character is a Chinese form that no Japanese face holds: it
    // comes from the fallback faces, but it must not be a box either.
    const QFontMetrics metrics(font);
    for (const char32_t c : QString::fromUtf8(RequireWidget::text).toUcs4()) {
        EXPECT_TRUE(metrics.inFontUcs4(c)) << QString::fromUcs4(&c, 1).toStdString();
    }
}

TEST(AppTheme, TextStylesFollowTheirSizeAndWeight) {
    const TextStyle plain = AppAppearance::getFontStyle();
    EXPECT_EQ(plain.family, "MSGOTHIC");
    EXPECT_EQ(plain.size, 12);
    EXPECT_EQ(plain.weight, 500);
    EXPECT_DOUBLE_EQ(plain.letterSpacing, 1.2);
    EXPECT_FALSE(plain.color);

    const QFont font = AppAppearance::h3(Qt::red).font();
    EXPECT_EQ(font.pixelSize(), 34);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // 3.4 * 64 is 217.6, which is not whole; the neighbours 217/64 = 3.390625 and 218/64 = 3.40625
    // both lie within the tolerance.
    EXPECT_NEAR(font.letterSpacing(), 3.4, 1.0 / 64);  // Qt keeps 1/64 pixels

    // The text theme's body styles are larger than its title medium.
    const TextStyles styles = TextStyles::textStyles(AppTheme::light());
    EXPECT_EQ(styles.bodyMedium.size, 32);
    // bodyLarge is smaller than bodyMedium, so the slot names do not rank the sizes.
    EXPECT_EQ(styles.bodyLarge.size, 26);
    EXPECT_EQ(styles.titleMedium.size, 16);
    EXPECT_EQ(styles.cardTitle.color, AppTheme::light().appExtension.label);
}

TEST(AppTheme, AThemeWithoutATextSlotTheScreensReadIsRefused) {
    ThemeData theme = AppTheme::light();
    // Emptying one slot must raise an error rather than let a default style slip in.
    theme.textTheme.bodySmall.reset();
    EXPECT_THROW(TextStyles::textStyles(theme), std::logic_error);
}

TEST(AppTheme, SizesFollowTheScreenHeight) {
    EXPECT_EQ(DynamicSize::dynamicSize(900).checkOutDialog, QSizeF(960, 600));
    const DynamicHeight height = DynamicHeight::dynamicHeight(900);
    EXPECT_DOUBLE_EQ(height.flyerMarginTop, 60);
    EXPECT_DOUBLE_EQ(height.flyerButtonWidth, 180);
}

// An opaque alpha is 255, so 0.5 gives 127.5 and 0.3 gives 76.5. Rounding halves to even would
// also yield 128 for the first but 76 for the second, so the 0.3 cases are the ones that tell the
// two rules apart.
TEST(AppTheme, OpacityRoundsHalvesAwayFromZero) {
    EXPECT_EQ(AppColors::withOpacity(0xFF6D788D, 0.5).rgba(), AppColors::labelHalf);  // 127.5 -> 128
    EXPECT_EQ(AppColors::withOpacity(0xFFAEAEB2, 0.3).rgba(), AppColors::overlay);    // 76.5 -> 77
    EXPECT_EQ(AppColors::withOpacity(0xFF9E9E9E, 0.3).rgba(), AppColors::pagerSelected);
}

TEST(AppTheme, TheApplicationTakesTheThemesFontAndColours) {
    AppTheme::apply(*qApp);
    EXPECT_EQ(QApplication::font().family(), "MSGOTHIC");
    EXPECT_EQ(QApplication::font().pixelSize(), 12);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppColors::color(AppColors::primary));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
    // The match is textual: the style sheet has to spell the colour as #AARRGGBB, alpha first.
    EXPECT_TRUE(qApp->styleSheet().contains(AppColors::color(AppColors::tertiary).name(QColor::HexArgb)));
}

}  // namespace
}  // namespace pos
