#include "ui/dialogs/capture/NeedHigherSampleRateDialog.h"

#include "support/widgets/WidgetTest.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>

namespace {

using Answer = NeedHigherSampleRateDialog::Answer;

TEST_F(WidgetTest, TheRateNoticeShowsAPluginNameLetterForLetterAndClosingItCancels)
{
    NeedHigherSampleRateDialog dialog(nullptr, "<b>%2</b>", 12'500'000, true);
    ShowAndActivate(dialog);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(dialog.findChild<QLabel*>()->text()).toPlainText().toStdString(),
              "The <b>%2</b> analyzer needs a sample rate of at least 12.5 MS/s to ensure proper analysis.  ignore");
    dialog.close();
    EXPECT_EQ(dialog.GetAnswer(), Answer::Cancel);
}

TEST_F(WidgetTest, TheRateNoticeCanAskForMoreThanAnyDeviceOffers)
{
    NeedHigherSampleRateDialog dialog(nullptr, "Fast", 4'000'000'000, false);
    ShowAndActivate(dialog);
    EXPECT_TRUE(dialog.findChild<QLabel*>()->text().contains("4000 MS/s to ensure proper analysis.\nUnfortunately"));

    const QPushButton& button = *dialog.findChild<QPushButton*>();
    EXPECT_EQ(button.text(), "I Understand");
    Click(button);
    EXPECT_EQ(dialog.GetAnswer(), Answer::Ignore);
}

} // namespace
