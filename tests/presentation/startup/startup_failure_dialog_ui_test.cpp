/*
 * Provokes a real start-up failure and checks the message box that reports it. The failure is
 * caught from the start-up sequence, handed to the dialog with a callback, and the box is then
 * closed by its button to see the callback run.
 */
#include "presentation/startup/startup_failure_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <filesystem>

#include <gtest/gtest.h>

#include "design_system_widgets/design_system_fixture.h"
#include "platform/service_registry.h"
#include "startup/register_deployment.h"
#include "startup/startup_sequence.h"

namespace pos {
namespace {

class StartupFailureDialogTest : public test::DesignSystemTest {};

// The message of a real failure: a machine without its device id file.
StartupFailure noDeviceId() {
    // The deployment and the registry are gone when the caller reads the failure, which is
    // returned by value.
    test::RegisterDeployment deployment;
    std::filesystem::remove(deployment.folder / "machine-id");
    ServiceRegistry registry;
    try {
        StartupSequence(registry, deployment.lookup()).initializeDependencies();
    } catch (const StartupFailure& failure) {
        return failure;
    }
    // Reached only if start-up succeeded; the exception then fails the test.
    throw std::logic_error("started without a device id");
}

TEST_F(StartupFailureDialogTest, ShowsTheWholeMessageAndEndsTheProgramWhenClosed) {
    const StartupFailure failure = noDeviceId();
    bool closed = false;
    QMessageBox* box = openStartupFailure(failure, [&closed] { closed = true; });
    QCoreApplication::processEvents();

    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("TOVIX"));
    EXPECT_EQ(box->informativeText().toStdString(), failure.what());
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("POS_DEVICE_ID_FILE")));
    test::savePng(box, QStringLiteral("startup_failure"));

    // The event loop gets a turn after the click, in case closing is reported through it.
    box->button(QMessageBox::Close)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace pos
