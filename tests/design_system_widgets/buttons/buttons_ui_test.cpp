/*
 * Shows the design system's buttons and its title band on a stage and checks what a user would
 * meet: which presses count, which colours are painted, who holds the keyboard focus and how Tab
 * moves it. Buttons are built, laid out in a window, shown, and then driven with simulated clicks
 * and keys. The window is shown before the keys are sent, since a hidden widget cannot hold the
 * focus. Press handlers count into locals of the test, which have to outlive the last press.
 */
#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/base_button.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/buttons/focus_button.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/title_widgets.h"
#include "support/patience.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

class ButtonsTest : public test::DesignSystemTest {};

// Colours given to a button win over those of its state, enabled or not, while the enabled flag
// alone decides whether a press counts. Without its own colours an enabled button is amber with
// white text.
TEST_F(ButtonsTest, ACustomButtonActsOnlyWhileEnabledAndShowsItsStatesColours) {
    struct Case {
        const char* name;
        bool enabled;
        std::optional<QColor> background;
        std::optional<QColor> foreground;
        QRgb shownBackground;
        QRgb shownLabel;
        int presses;
    };
    const Case cases[] = {
        {"enabled", true, std::nullopt, std::nullopt, AppColors::amber, AppColors::white, 1},
        {"disabled", false, std::nullopt, std::nullopt, AppColors::button, AppColors::black, 0},
        {"disabled with its own colours", false, QColor(Qt::blue), QColor(Qt::red), 0xFF0000FF, 0xFFFF0000, 0},
        {"enabled with its own colours", true, QColor(Qt::blue), QColor(Qt::red), 0xFF0000FF, 0xFFFF0000, 1},
    };
    test::Stage stage(QSize(1000, 140));
    auto* row = new QHBoxLayout(stage.window());
    std::vector<std::pair<const Case*, CustomButton*>> buttons;
    // One slot for each row of cases; a further row needs a larger array.
    int presses[4] = {};
    int index = 0;
    for (const Case& c : cases) {
        // The handler copies this pointer, so each button keeps its own slot although index moves
        // on.
        int* counter = &presses[index++];
        auto* button = new CustomButton(test::make<CustomButtonParams>([&](CustomButtonParams& p) {
            p.label = QString::fromUtf8(c.enabled ? "精算" : "保留");
            p.onPressed = [counter] { ++*counter; };
            p.enabled = c.enabled;
            p.backgroundColor = c.background;
            p.foregroundColor = c.foreground;
        }));
        row->addWidget(button);
        buttons.emplace_back(&c, button);
    }
    stage.show();
    // The buttons are visited in the order they were made, so counting from 0 again pairs each
    // with its own slot.
    index = 0;
    for (const auto& [c, button] : buttons) {
        SCOPED_TRACE(c->name);
        // Disabled buttons are clicked as well; their count must stay 0.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_EQ(presses[index++], c->presses);
        EXPECT_EQ(button->backgroundColor().rgba(), c->shownBackground);
        EXPECT_EQ(button->labelColor().rgba(), c->shownLabel);
        EXPECT_GE(button->width(), CustomButton::minimumWidth);
        EXPECT_GE(button->height(), CustomButton::minimumHeight);
        // The body is drawn in its background colour.
        const QImage picture = button->grab().toImage();
        EXPECT_EQ(picture.pixelColor(6, picture.height() / 2).rgba(), c->shownBackground);
    }
    test::savePng(stage.window(), QStringLiteral("custom_buttons"));
}

TEST_F(ButtonsTest, IconsStandBeforeOrAfterTheLabelAndLongLabelsAreCut) {
    test::Stage stage(QSize(900, 140));
    auto* row = new QHBoxLayout(stage.window());
    row->addWidget(new CustomButton(test::make<CustomButtonParams>([&](CustomButtonParams& p) {
        p.label = QStringLiteral("戻る");
        p.iconAsset = AppAssets::icBack;
        p.iconAlignment = IconAlignment::start;
        p.backgroundColor = AppColors::color(AppColors::button);
        p.foregroundColor = QColor(Qt::black);
        p.iconWidth = 24;
        p.iconHeight = 24;
    })));
    row->addWidget(new CustomButton(test::make<CustomButtonParams>([&](CustomButtonParams& p) {
        p.label = QStringLiteral("次へ");
        p.iconAsset = AppAssets::icConfigStore;
        p.iconWidth = 24;
        p.iconHeight = 24;
    })));
    auto* cut = new CustomButton(test::make<CustomButtonParams>([&](CustomButtonParams& p) {
        p.label = QStringLiteral("とても長いボタンのラベルは一行に切られます");
        p.padding = QMargins(8, 8, 8, 8);
    }));
    // Too narrow for the whole label. The height check below would notice a label that wrapped
    // instead of being cut, as its button would ask for more height than it has; one pixel of
    // slack is allowed.
    cut->setFixedWidth(220);
    row->addWidget(cut);
    stage.show();
    test::savePng(stage.window(), QStringLiteral("custom_buttons_icons"));
    // The cut label still fits in its button.
    EXPECT_LE(cut->sizeHint().height(), cut->height() + 1);
}

TEST_F(ButtonsTest, ButtonsThatAskForTheFirstFocusDoNotTakeItFromAnother) {
    test::Stage stage(QSize(600, 300));
    auto* column = new QVBoxLayout(stage.window());
    auto* field = new QLineEdit;
    column->addWidget(field);
    // Asked for before the window is shown: Qt remembers the request and gives the field the focus
    // once the window is active. The button added below must leave it there.
    field->setFocus();
    int pressed = 0;
    auto* base = new BaseButton({[&] { ++pressed; }, Qt::black, 0, 1, true}, new QLabel(QStringLiteral("戻る")));
    column->addWidget(base);
    stage.show();
    EXPECT_TRUE(field->hasFocus());

    // On a second stage nothing else wants the focus, so the filled button gets it without a call
    // to setFocus().
    test::Stage second(QSize(600, 300));
    auto* secondColumn = new QVBoxLayout(second.window());
    auto* filled = new FocusFilledButton([&] { ++pressed; }, QStringLiteral("検索"));
    secondColumn->addWidget(filled);
    second.show();
    EXPECT_TRUE(filled->hasFocus());
    QTest::keyClick(filled, Qt::Key_Return);
    // Both buttons count into pressed, so exactly 1 also shows that the first one stayed quiet.
    // The wait allows for a press carried out after keyClick() returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, test::kPatienceMs))
        << "Enter presses the focused filled button";
    test::savePng(filled, QStringLiteral("focus_filled_button"));
}

TEST_F(ButtonsTest, FocusButtonsKeepTheFocusAndAreReachedByTab) {
    test::Stage stage(QSize(400, 200));
    auto* row = new QHBoxLayout(stage.window());
    int searched = 0;
    auto* first =
        new FocusButton([&] { ++searched; }, QSize(120, 120),
                        FocusButton::IconForm{AppAssets::icConfigStore, QStringLiteral("店舗情報を表示する"), 13});
    auto* label = new QLabel(QStringLiteral("会員"));
    label->setAlignment(Qt::AlignCenter);
    auto* second =
        new FocusButton([] {}, QSize(120, 120),
                        FocusButton::PlainForm{AppTheme::current().memberFinderExtension.filledButtonTheme, label});
    // Tab visits the buttons in the order in which they join the window.
    row->addWidget(first);
    row->addWidget(second);
    stage.show();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    // Qt reports Shift+Tab as Key_Backtab.
    QTest::keyClick(second, Qt::Key_Backtab);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Space);
    // Exactly 1: Space pressed the button, and the Tab keys before it moved the focus without
    // pressing anything.
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(first->size(), QSize(120, 120));
    test::savePng(stage.window(), QStringLiteral("focus_buttons"));
}

TEST_F(ButtonsTest, TitleBandsRender) {
    test::Stage stage(QSize(900, 120));
    auto* column = new QVBoxLayout(stage.window());
    TitleWidgets* band = TitleWidgets::titleBand(QStringLiteral("お知らせ"));
    column->addWidget(band);
    stage.show();
    // The band fills what the column's margins leave. With margins of 10 on both sides, for
    // example, that is 900 - 20 = 880.
    EXPECT_EQ(band->width(), 900 - column->contentsMargins().left() - column->contentsMargins().right());
    EXPECT_EQ(band->color(), QColor::fromRgba(0xFF4FAAAF));
    test::savePng(band, QStringLiteral("title_widgets"));
}

}  // namespace
}  // namespace pos
