#include "presentation/pages/print_invoice/plain_print_dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "generated/s.h"
#include "support/pdf_tools.h"

namespace pos {
namespace {

QDialog* waitDialogOf(QWidget& screen) {
    for (auto* dialog : screen.findChildren<QDialog*>(QStringLiteral("printWaitDialog"))) {
        if (dialog->isVisible()) return dialog;
    }
    return nullptr;
}

void savePicture(QWidget* widget, const std::string& name) {
    const auto folder = test::PdfTools::renderedFolder("print_invoice");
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
    for (const bool printing : {false, true}) {
        dialogs.showDialogLoading(&screen, printing);
        QDialog* wait = waitDialogOf(screen);
        ASSERT_NE(wait, nullptr);
        EXPECT_TRUE(wait->isModal());
        const auto* text = wait->findChild<QLabel*>(QStringLiteral("printWaitText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text().toStdString(), printing ? S::current().printing_invoice() : S::current().getting_data());
        savePicture(wait, printing ? "wait_printing" : "wait_getting_data");

        QTest::keyClick(wait, Qt::Key_Escape);
        EXPECT_TRUE(wait->isVisible()) << "Escape does not remove the wait dialog";
        wait->close();
        EXPECT_TRUE(wait->isVisible()) << "nor does closing the window";

        dialogs.hideDialog(&screen);
        EXPECT_EQ(waitDialogOf(screen), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen, 2000)) << "the screen takes the keys back";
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
    const Case cases[] = {
        {"server_error", true, "", S::current().print_invoice_fail() + "\n" + S::current().err_com_007()},
        {"not_found_printer", false, S::current().not_found_printer(), S::current().not_found_printer()},
    };
    for (const Case& c : cases) {
        dialogs.showErrorDialog(&screen, c.isServer, c.message);
        QApplication::processEvents();
        auto boxes = screen.findChildren<QMessageBox*>(QStringLiteral("printErrorDialog"));
        ASSERT_EQ(boxes.size(), 1) << c.name;
        QMessageBox* box = boxes.front();
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowTitle().toStdString(), S::current().error());
        EXPECT_EQ(box->text().toStdString(), c.shown);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().front()->text().toStdString(), S::current().close());
        savePicture(box, std::string("error_") + c.name);

        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen, 2000)) << c.name << ": the screen takes the keys back";
        EXPECT_TRUE(screen.findChildren<QMessageBox*>(QStringLiteral("printErrorDialog")).isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace pos
