/*
 * Opens the print dialogs over a visible screen and checks what a cashier can read and how each
 * one goes away. The wait dialog leaves only through hideDialog, while the error dialog leaves by
 * its button or by a click outside its content. The dialogs are looked up by object name among the
 * screen's children, and the expected texts come from the Japanese strings that SetUp loads first.
 * Pictures of the dialogs are saved along the way.
 */
#include "presentation/pages/print_invoice/plain_print_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "generated/s.h"
#include "support/patience.h"
#include "support/pdf_tools.h"

namespace pos {
namespace {

// A dialog that is hidden but not yet deleted is still a child of the screen, so visibility
// decides. Null means that no wait dialog is showing.
QDialog* waitDialogOf(QWidget& screen) {
    for (auto* dialog : screen.findChildren<QDialog*>(QStringLiteral("printWaitDialog"))) {
        if (dialog->isVisible()) return dialog;
    }
    return nullptr;
}

void savePicture(QWidget* widget, const std::string& name) {
    const auto folder = test::PdfTools::renderedFolder("print_invoice");
    // QPixmap::save does not create folders, so the folder has to exist before the picture is
    // written.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(widget->grab().save(QString::fromStdString((folder / (name + ".png")).string())));
}

class PlainPrintDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        screen.resize(800, 600);
        screen.show();
    }

    QWidget screen;
    PlainPrintDialogs dialogs;
};

TEST_F(PlainPrintDialogsTest, TheWaitDialogShowsItsTextStaysAgainstEscapeAndGoesWhenHidden) {
    // Both texts go through the same dialogs object, so the second pass also shows that the wait
    // dialog can come back after being hidden.
    for (const bool printing : {false, true}) {
        dialogs.showDialogLoading(&screen, printing);
        QDialog* wait = waitDialogOf(screen);
        ASSERT_NE(wait, nullptr);
        EXPECT_TRUE(wait->isModal());
        const auto* text = wait->findChild<QLabel*>(QStringLiteral("printWaitText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text().toStdString(), printing ? S::current().printing_invoice() : S::current().getting_data());
        savePicture(wait, printing ? "wait_printing" : "wait_getting_data");

        // A plain QDialog hides itself on Escape and on close(). The two arrive as different
        // events, so each is tried on its own.
        QTest::keyClick(wait, Qt::Key_Escape);
        EXPECT_TRUE(wait->isVisible()) << "Escape does not remove the wait dialog";
        wait->close();
        EXPECT_TRUE(wait->isVisible()) << "nor does closing the window";

        dialogs.hideDialog(&screen);
        EXPECT_EQ(waitDialogOf(screen), nullptr);
        // The window system hands activation back in its own time, hence a wait and not a direct
        // check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen, test::kPatienceMs)) << "the screen takes the keys back";
    }
    dialogs.hideDialog(&screen);  // nothing left to hide: no harm
}

TEST_F(PlainPrintDialogsTest, TheErrorDialogShowsItsMessageAndOneCloseButton) {
    struct Case {
        const char* name;
        bool isServer;
        std::string message;
        std::string shown;
    };
    // Built inside the test because S::current() needs the loaded strings. The server case expects
    // two fixed texts on two lines; the other expects its message unchanged.
    const Case cases[] = {
        {"server_error", true, "", S::current().print_invoice_fail() + "\n" + S::current().err_com_007()},
        {"not_found_printer", false, S::current().not_found_printer(), S::current().not_found_printer()},
    };
    for (const Case& c : cases) {
        dialogs.showErrorDialog(&screen, c.isServer, c.message);
        QApplication::processEvents();
        auto shown = screen.findChildren<BaseDialog*>(QStringLiteral("printErrorDialog"));
        // Exactly one also shows that the dialog of the case before is gone.
        ASSERT_EQ(shown.size(), 1) << c.name;
        BaseDialog* dialog = shown.front();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isWindow()) << c.name << ": drawn over the screen, on its barrier";
        // A child's geometry is in its parent's coordinates, so equality with rect() means it
        // covers the whole screen.
        EXPECT_EQ(dialog->geometry(), screen.rect()) << c.name;
        bool said = false;
        // The dialog may hold several labels and one match is enough; == binds tighter than |=.
        for (const QLabel* label : dialog->findChildren<QLabel*>()) said |= label->text().toStdString() == c.shown;
        EXPECT_TRUE(said) << c.name;
        ASSERT_NE(dialog->closeButton(), nullptr);
        EXPECT_EQ(dialog->closeButton()->text().toStdString(), S::current().close());
        savePicture(&screen, std::string("error_") + c.name);

        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        // deleteLater only posts an event, and this delivers it at once for all objects. The
        // dialog pointer is dead from here on, so the check searches again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen.findChildren<BaseDialog*>(QStringLiteral("printErrorDialog")).isEmpty()) << c.name;
    }

    // A tap on the barrier closes it as well.
    dialogs.showErrorDialog(&screen, false, S::current().cannot_check_printer());
    QApplication::processEvents();
    auto shown = screen.findChildren<BaseDialog*>(QStringLiteral("printErrorDialog"));
    ASSERT_EQ(shown.size(), 1);
    // The dialog fills the 800 by 600 screen, so a point five pixels in from its corner lies on
    // the barrier.
    QTest::mouseClick(shown.front(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.findChildren<BaseDialog*>(QStringLiteral("printErrorDialog")).isEmpty());
}

}  // namespace
}  // namespace pos
