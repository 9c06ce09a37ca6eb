#include "ui/dialogs/device_setup/DurationEditor.h"

#include "foundation/settings/Settings.h"
#include "support/widgets/WidgetTest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using DurationEditorTest = WidgetTest;

CaptureDuration Time(double significand, double scale = 1)
{
    return {significand, scale, 0, RecordingType::ByTime};
}

CaptureDuration Samples(std::uint64_t count)
{
    return {0, 0, count, RecordingType::BySampleCount};
}

} // namespace

TEST_F(DurationEditorTest, ShowsChecksAndStoresTheLength)
{
    const struct {
        CaptureDuration before;
        // What the user does, if anything: types over the number and presses Return, or chooses a unit.
        const char* typed;
        const char* unit;
        const char* shown;
        CaptureDuration after;
    } cases[] = {
        {Time(2.5), nullptr, nullptr, "2.5 Seconds", Time(2.5)},
        {Time(100, 0.001), nullptr, nullptr, "100 Milliseconds", Time(100, 0.001)},
        {Samples(1000), nullptr, nullptr, "1000 Samples", Samples(1000)},
        {Time(3), "0.25", nullptr, "0.25 Seconds", Time(0.25)},
        {Time(3), "0", nullptr, "1 Seconds", Time(1)},
        {Time(3), "-1,e5", nullptr, "15 Seconds", Time(15)},
        {Samples(1000), "7", nullptr, "7 Samples", Samples(1000)},
        {Samples(1000), "123456789012345", nullptr, "12345678901234 Samples", Samples(12'345'678'901'234)},
        {Time(2.5), nullptr, "Milliseconds", "2.5 Milliseconds", Time(2.5, 0.001)},
        {Time(2.5), nullptr, "Samples", "2 Samples", Samples(2)},
        {Time(0.4), nullptr, "Samples", "1 Samples", Samples(1)},
        {Samples(123'456'789'012), nullptr, "Seconds", "100000000.000000 Seconds", Time(1e8)},
    };
    // A decimal comma must change nothing.
    QLocale::setDefault(QLocale::German);
    for (const auto& [before, typed, unit, shown, after] : cases) {
        SCOPED_TRACE(shown);
        Settings::GetInstance().SetCaptureDuration(before);
        DurationEditor editor;
        ShowAndActivate(editor);
        QLineEdit& number = *editor.findChild<QLineEdit*>();
        QComboBox& units = *editor.findChild<QComboBox*>();

        if (typed) {
            number.setFocus();
            number.selectAll();
            TypeText(typed);
            TypeKey(Qt::Key_Return);
        }
        if (unit)
            units.setCurrentText(unit);

        EXPECT_EQ((number.text() + " " + units.currentText()).toStdString(), shown);
        EXPECT_EQ(Settings::GetInstance().GetCaptureDuration(), after);
    }
    QLocale::setDefault(QLocale::system());
}
