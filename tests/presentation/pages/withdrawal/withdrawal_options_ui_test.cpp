/*
 * These UI tests open a two-choice dialog over a test window and check what it answers and how
 * large it is. The fixture's helper opens the dialog with a callback that appends to a shared
 * list, so a test sees how often the dialog answered as well as what it said. One test goes
 * through the two buttons and a tap outside them; the other compares the panel and button sizes
 * for several windows. Events are processed after opening and after answering, before the results
 * are read.
 */
#include "presentation/pages/withdrawal/withdrawal_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QTest>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/design_system_fixture.h"

namespace pos {
namespace {

class WithdrawalOptionsTest : public test::DesignSystemTest {
protected:
    // Opens the dialog over a window `width` wide; the answers land in `answers`.
    WithdrawalOptions* open(test::Stage& stage) {
        stage.show();
        auto* dialog = WithdrawalOptions::open(
            stage.window(), [this](std::optional<WithdrawalOption> choice) { answers.push_back(choice); });
        QCoreApplication::processEvents();
        return dialog;
    }

    std::vector<std::optional<WithdrawalOption>> answers;
};

TEST_F(WithdrawalOptionsTest, EachButtonAnswersItsChoiceAndATapBesideAnswersNone) {
    const struct {
        const char* name;
        std::optional<WithdrawalOption> answer;
    } cases[] = {
        {"enter money", WithdrawalOption::enterMoney},
        {"withdrawal", WithdrawalOption::withdrawMoney},
        {"a tap beside the dialog", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and outlives the loop's stage, so the previous case's
        // answer must go first.
        answers.clear();
        test::Stage stage(QSize(1624, 824));
        QPointer<WithdrawalOptions> dialog = open(stage);
        EXPECT_EQ(dialog->enterMoneyButton()->text(), QStringLiteral("入金"));
        if (!c.answer) {
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        } else if (*c.answer == WithdrawalOption::enterMoney) {
            QTest::mouseClick(dialog->enterMoneyButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->withdrawalButton(), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        // Comparing the whole list makes a missing answer fail as well as a second one.
        EXPECT_EQ(answers, std::vector<std::optional<WithdrawalOption>>{c.answer}) << "one answer";
    }
}

TEST_F(WithdrawalOptionsTest, ItsSizeFollowsTheWindowsWidthOnly) {
    const struct {
        QSize window;
        QSize panel;  // u = width / 4 - 16: 3u x u
    } cases[] = {
        {QSize(1624, 824), QSize(1170, 390)},
        {QSize(1624, 600), QSize(1170, 390)},
        {QSize(1280, 800), QSize(912, 304)},
    };
    for (const auto& c : cases) {
        // Packs both sides into one number for the trace: 1624 x 824 shows as 16240824.
        SCOPED_TRACE(c.window.width() * 10000 + c.window.height());
        test::Stage stage(c.window);
        WithdrawalOptions* dialog = open(stage);
        EXPECT_EQ(dialog->panel()->size(), c.panel);
        // The padding is a quarter of the panel's height, rounded, above and below. For 390 it is
        // qRound(97.5) = 98, which leaves 194; for 304 it is 76, which leaves 152.
        const int inner = c.panel.height() - 2 * qRound(1.5 * (c.panel.height()) / 6);
        EXPECT_EQ(dialog->withdrawalButton()->height(), inner) << "the buttons fill the box's height";
        EXPECT_EQ(dialog->enterMoneyButton()->width(), dialog->withdrawalButton()->width());
        EXPECT_EQ(dialog->withdrawalButton()->backgroundColor(), QColor(0xEA, 0xBD, 0x00));
        EXPECT_EQ(dialog->enterMoneyButton()->backgroundColor(), QColor(0x2E, 0x6F, 0x6F));
        if (c.window == QSize(1624, 824))
            test::saveOverPng(stage.window(), dialog, QStringLiteral("withdrawal_options"));
        // Answers the dialog directly, so it is finished before its stage goes out of scope.
        dialog->finish(std::nullopt);
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace pos
