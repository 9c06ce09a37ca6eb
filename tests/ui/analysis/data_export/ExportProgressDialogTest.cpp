#include "ui/analysis/data_export/ExportProgressDialog.h"

#include "support/widgets/WidgetTest.h"

#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using ExportProgressDialogTest = WidgetTest;

// An export may still complete while its cancel is on the way, so the dialog waits for its end.
TEST_F(ExportProgressDialogTest, EveryWayOfLeavingCancelsTheExportOnce)
{
    const std::pair<const char*, std::function<void(ExportProgressDialog&)>> ways[] = {
        {"Escape", [](ExportProgressDialog&) { TypeKey(Qt::Key_Escape); }},
        {"Cancel", [](ExportProgressDialog& dialog) { Click(*dialog.findChild<QPushButton*>()); }},
        {"closed", [](ExportProgressDialog& dialog) { dialog.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        int cancels = 0;
        double progress = 0.5;
        ExportProgressDialog dialog([&progress] { return progress; }, [&cancels] { ++cancels; });
        ShowAndActivate(dialog);
        leave(dialog);
        Settle();
        EXPECT_TRUE(dialog.isVisible()) << name;
        EXPECT_FALSE(dialog.findChild<QPushButton*>()->isEnabled()) << name;
        leave(dialog);
        progress = 1.0;
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); })) << name;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << name;
        EXPECT_EQ(cancels, 1) << name;
    }
}

TEST_F(ExportProgressDialogTest, AnExportThatEndsClosesTheDialogWithoutCancelling)
{
    double progress = 0.25;
    int cancels = 0;
    ExportProgressDialog dialog([&progress] { return progress; }, [&cancels] { ++cancels; });
    ShowAndActivate(dialog);
    progress = 1.0;
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(cancels, 0);
}

} // namespace
