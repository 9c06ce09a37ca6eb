#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(CloseDuringCapture, TheWindowManagerEndsTheProgramNormallyAndTheScriptIsTold)
{
    const std::uint16_t port = EnableAutomationServer();
    Settings::GetInstance().SetAllowInternetAccess(false);
    Settings::GetInstance().Save();
    const VirtualDesktop desktop;
    QProcess program;
    program.setProcessEnvironment(desktop.GetEnvironment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
    const QString window = desktop.WaitForActiveWindow("^Brelix Vorsk");

    AutomationClient script(port);
    // It is refused until there is a device.
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,1000") == "ACK"; }));
    script.Send("CAPTURE\0"s);
    desktop.WaitForActiveWindow("^Vorsk$");
    desktop.RequestClose(window);

    EXPECT_EQ(script.Receive(), "NAK");
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(Environment::Instance().GetErrorsPath().isEmpty());
    Settings::DeleteInstance();
    EXPECT_EQ(Settings::GetInstance().GetCaptureNumSamples(), 24'000'000'000u);
}

} // namespace
