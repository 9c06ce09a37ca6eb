#include "ui/dialogs/capture/OutOfMemoryDialog.h"

#include "foundation/NumberFormatting.h"

namespace {

QString DescribeStop(const std::optional<double>& secondsRecorded)
{
    const QString stopped = "We're sorry but this computer ran out of memory.\nVorsk stopped the capture ";
    if (!secondsRecorded)
        return stopped + "before its trigger was found.";
    return stopped + "after recording " + QString::fromStdString(GetFormattedNumber(*secondsRecorded, "s", true, 3)) +
           ".";
}

} // namespace

OutOfMemoryDialog::OutOfMemoryDialog(QWidget* parent, std::optional<double> secondsRecorded)
    : CaptureErrorDialog(parent, secondsRecorded.has_value(), DescribeStop(secondsRecorded),
                         secondsRecorded ? "Would you like to keep the data collected so far?" : "Nothing was kept.")
{
}
