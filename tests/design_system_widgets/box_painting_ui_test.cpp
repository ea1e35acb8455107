#include "design_system_widgets/box_painting.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

class BoxPaintingTest : public test::DesignSystemTest {
protected:
    // The action buttons' label type: bold, 13.
    QFont labelType() const { return AppTheme::current().textTheme.titleSmall->withWeight(700).withSize(13).font(); }
    // As wide as `count` full-width characters of the label type.
    qreal widthOf(int count) const {
        return QFontMetricsF(labelType()).horizontalAdvance(QString(count, QChar(0x3042)));
    }
};

struct WrapCase {
    const char* name;
    QString text;
    int characters;  // the line's width, in full-width characters
    BoxPainting::Wrap wrap;
    QStringList lines;
};

// The catalog's labels, as the register's buttons show them: a line break
// in the text ends a line, and a label breaks nowhere inside a word.
TEST_F(BoxPaintingTest, LinesEndAtTheTextsLineBreaksAndLabelsKeepTheirWordsWhole) {
    using Wrap = BoxPainting::Wrap;
    const WrapCase cases[] = {
        {"change price", QStringLiteral("売価\n変更"), 3, Wrap::words, {"売価", "変更"}},
        {"change price, wide", QStringLiteral("売価\n変更"), 10, Wrap::words, {"売価", "変更"}},
        {"reprint", QStringLiteral("レシート \n再発行"), 4, Wrap::words, {"レシート", "再発行"}},
        {"menu", QStringLiteral("専用 \nメニュー"), 4, Wrap::words, {"専用", "メニュー"}},
        {"negotiation", QStringLiteral(" 値段交渉"), 5, Wrap::words, {"値段交渉"}},
        {"flyer", QStringLiteral("チラシ選択"), 6, Wrap::words, {"チラシ選択"}},
        {"two words", QStringLiteral("Search product"), 5, Wrap::words, {"Search", "product"}},
        {"a name", QStringLiteral("商品名\nサンプル"), 10, Wrap::anywhere, {"商品名", "サンプル"}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(BoxPainting::wrappedLines(c.text, labelType(), 2, widthOf(c.characters), c.wrap), c.lines) << c.name;
    }
    // A name may still break where its script allows, to show more of it; the
    // last line allowed takes the rest, cut with an ellipsis.
    EXPECT_EQ(BoxPainting::wrappedLines(QStringLiteral("あいうえおかきく"), labelType(), 2, widthOf(5)).size(), 2);
    const QStringList cut =
        BoxPainting::wrappedLines(QStringLiteral("あいうえおかきくけこさしすせそ"), labelType(), 2, widthOf(5));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut[1].startsWith(QStringLiteral("か"))) << cut[1].toStdString();
    EXPECT_TRUE(cut[1].endsWith(QChar(0x2026))) << cut[1].toStdString();
    EXPECT_FALSE(cut[1].contains(QLatin1Char(' '))) << cut[1].toStdString();
}

// A message breaks at blanks and between the phrases of a Japanese sentence,
// so no character or two of it is left alone on its last line; a phrase
// wider than the line still breaks where the script allows.
TEST_F(BoxPaintingTest, AMessageBreaksBetweenItsPhrases) {
    using Wrap = BoxPainting::Wrap;
    const QString shortAmount = QStringLiteral("注文合計以上の金額を入力してください");
    const WrapCase cases[] = {
        {"after the particle, not before the last kana",
         shortAmount,
         17,
         Wrap::phrases,
         {"注文合計以上の金額を", "入力してください"}},
        {"fits whole", shortAmount, 18, Wrap::phrases, {shortAmount}},
        {"narrower: phrase by phrase", shortAmount, 9, Wrap::phrases, {"注文合計以上の", "金額を", "入力してください"}},
        {"after a full stop",
         QStringLiteral("金額が足りません。入力してください"),
         12,
         Wrap::phrases,
         {"金額が足りません。", "入力してください"}},
        {"okurigana stay with their kanji",
         QStringLiteral("価格を入力してください"),
         9,
         Wrap::phrases,
         {"価格を", "入力してください"}},
        {"a phrase wider than the line",
         QStringLiteral("あいうえおかきくけこ"),
         6,
         Wrap::phrases,
         {"あいうえおか", "きくけこ"}},
    };
    // Half a character more than the count, so no line is on the edge of fitting.
    const auto room = [this](int characters) { return widthOf(characters) + widthOf(1) / 2; };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(BoxPainting::wrappedLines(c.text, labelType(), 8, room(c.characters), c.wrap), c.lines) << c.name;
    }
    // English breaks at its blanks, as a label's words do.
    const QString english = QStringLiteral("Enter an amount greater than or equal to the order total");
    const qreal line = QFontMetricsF(labelType()).horizontalAdvance(QStringLiteral("than or equal to the order"));
    const QStringList words = BoxPainting::wrappedLines(english, labelType(), 8, line, Wrap::words);
    EXPECT_EQ(words.size(), 3);
    EXPECT_EQ(BoxPainting::wrappedLines(english, labelType(), 8, line, Wrap::phrases), words);
    // Where the script alone decides, the same message leaves its last kana alone.
    EXPECT_EQ(BoxPainting::wrappedLines(shortAmount, labelType(), 8, room(17), Wrap::anywhere).last(),
              QStringLiteral("い"));
}

TEST_F(BoxPaintingTest, ALabelWordWiderThanItsBoxIsSetSmallerNotCut) {
    const QString word = QStringLiteral("チラシ選択");
    const qreal room = widthOf(3);
    const QFont fitted = BoxPainting::labelFont(word, labelType(), room);
    EXPECT_LT(fitted.pixelSize(), labelType().pixelSize());
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(word), room);
    EXPECT_EQ(BoxPainting::wrappedLines(word, fitted, 2, room, BoxPainting::Wrap::words), QStringList{word});
    // A label that fits keeps its type.
    EXPECT_EQ(BoxPainting::labelFont(word, labelType(), widthOf(6)), labelType());

    // Drawn: the focus button of the action row at its narrowest.
    test::Stage stage(QSize(200, 120));
    auto* button = new FocusButton(
        {}, QSize(64, 64),
        FocusButton::IconForm{QStringLiteral("assets/icons/ic_price_negotiation.svg"), QStringLiteral(" 値段交渉"), 13},
        stage.window());
    button->move(8, 8);
    stage.show();
    test::savePng(button, QStringLiteral("focus_button_whole_word"));
    auto* changed = new CustomButton(test::make<CustomButtonParams>([](CustomButtonParams& p) {
        p.label = QStringLiteral("売価\n変更");
        p.maxLines = 2;
    }));
    changed->setParent(stage.window());
    changed->setGeometry(80, 8, 110, 100);
    changed->show();
    test::savePng(changed, QStringLiteral("custom_button_catalog_lines"));
}

}  // namespace
}  // namespace pos
