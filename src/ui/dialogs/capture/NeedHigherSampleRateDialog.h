#pragma once

#include "ui/dialogs/NoticeDialog.h"

#include <cstdint>
#include <string>

// Tells the user, before a capture starts, that one of its analyzers needs a higher sample rate.
class NeedHigherSampleRateDialog : public NoticeDialog {
    Q_OBJECT

public:
    enum class Answer { IncreaseRate, Cancel, Ignore };

    // `sampleRateHz` is the rate that the device offers or, when it offers none, the rate that is needed.
    NeedHigherSampleRateDialog(QWidget* parent, const std::string& analyzerName, std::uint32_t sampleRateHz,
                               bool rateIsOffered);

    // Cancel unless the user chose otherwise.
    Answer GetAnswer() const { return mAnswer; }

private:
    void okSlot() { Finish(Answer::IncreaseRate); }
    void cancelSlot() { Finish(Answer::Cancel); }
    void ignoreSlot() { Finish(Answer::Ignore); }
    void Finish(Answer answer);

    Answer mAnswer = Answer::Cancel;
};
