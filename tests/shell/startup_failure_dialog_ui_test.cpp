/*
 * Opens the message box for a genuine start-up failure and checks its texts, its Close button and
 * the callback run on closing. The failure comes from a deployment whose device id file was
 * removed, so the text shown is one that start-up itself produces.
 */
#include "shell/startup_failure_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <filesystem>

#include <gtest/gtest.h>

#include "design_system_widgets/design_system_fixture.h"
#include "generated/s.h"
#include "startup/register_deployment.h"

namespace pos {
namespace {

class StartupFailureDialogTest : public test::DesignSystemTest {};

TEST_F(StartupFailureDialogTest, ShowsTheWholeMessageAndEndsTheProgramWhenClosed) {
    test::RegisterDeployment deployment;  // a machine without its device id file
    std::filesystem::remove(deployment.folder / "machine-id");
    const StartupFailure failure = test::failedStartUp(deployment);
    bool closed = false;
    QMessageBox* box = openStartupFailure(failure, [&closed] { closed = true; });
    QCoreApplication::processEvents();

    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("TOVIX"));
    EXPECT_EQ(box->text().toStdString(), S::current().startup_failed_title());
    EXPECT_EQ(box->button(QMessageBox::Close)->text().toStdString(), S::current().dialog_close());
    EXPECT_EQ(box->informativeText().toStdString(), failure.what());
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("POS_DEVICE_ID_FILE")));
    test::savePng(box, QStringLiteral("startup_failure"));

    box->button(QMessageBox::Close)->click();
    // Events are processed before the flag is read, so a close notice that travels through the
    // event loop has arrived as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace pos
