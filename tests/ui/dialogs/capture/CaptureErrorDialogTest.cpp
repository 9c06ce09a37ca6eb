#include "ui/dialogs/capture/CaptureFailureDialog.h"
#include "ui/dialogs/capture/OutOfMemoryDialog.h"
#include "ui/dialogs/capture/SampleRateErrorDialog.h"

#include "support/widgets/WidgetTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const QDialog& dialog)
{
    Texts texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    return texts;
}

Texts CaptionsOf(const QDialog& dialog)
{
    Texts captions;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        captions.push_back(button->text().toStdString());
    return captions;
}

TEST_F(WidgetTest, AnErrorDialogNamesItsCauseSaysWhatWasRecordedAndOffersALowerRateOnlyWhereThatHelps)
{
    const struct {
        std::function<std::unique_ptr<QDialog>()> mMake;
        Texts mTexts;
        Texts mCaptions;
        bool mOffersLowerRate;
    } cases[] = {
        {[] { return std::make_unique<OutOfMemoryDialog>(nullptr, 1.25); },
         {"We're sorry but this computer ran out of memory.\nVorsk stopped the capture after recording 1.25 s.",
          "Would you like to keep the data collected so far?"},
         {"Keep", "Discard"},
         false},
        {[] { return std::make_unique<OutOfMemoryDialog>(nullptr, 0.0004); },
         {"We're sorry but this computer ran out of memory.\nVorsk stopped the capture after recording 0.4 ms.",
          "Would you like to keep the data collected so far?"},
         {"Keep", "Discard"},
         false},
        {[] { return std::make_unique<OutOfMemoryDialog>(nullptr, std::nullopt); },
         {"We're sorry but this computer ran out of memory.\nVorsk stopped the capture before its trigger was found.",
          "Nothing was kept."},
         {"OK"},
         false},
        // Outside words stay plain text.
        {[] { return std::make_unique<CaptureFailureDialog>(nullptr, false, "Could not start <b>the thread</b>."); },
         {"Could not start <b>the thread</b>.", ""},
         {"OK"},
         false},
        {[] { return std::make_unique<SampleRateErrorDialog>(nullptr, true); },
         {"We're sorry but Vorsk was not able to keep up at this data rate.",
          "Would you like to keep the data collected so far?"},
         {"Keep", "Discard"},
         true},
    };
    for (const auto& [make, texts, captions, offersLowerRate] : cases) {
        const std::unique_ptr<QDialog> dialog = make();
        EXPECT_EQ(TextsOf(*dialog), texts);
        EXPECT_EQ(CaptionsOf(*dialog), captions);
        EXPECT_EQ(dialog->findChild<QCheckBox*>() != nullptr, offersLowerRate);
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

        ShowAndActivate(*dialog);
        Click(*dialog->findChild<QPushButton*>());
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << captions.front();
    }
}

} // namespace
