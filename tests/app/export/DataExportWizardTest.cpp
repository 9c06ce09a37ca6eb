#include "ui/analysis/data_export/DataExportWizard.h"

#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/ServerSession.h"
#include "support/app/CautiousUser.h"
#include "support/app/WindowTest.h"
#include "support/platform/ScratchFolder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

class DataExportWizardTest : public WidgetTest {
protected:
    // Half a second of 16 channels, of which channel 2 is hidden.
    DataExportWizardTest()
    {
        HandMadeCapture capture{.mSampleCount = 500'000, .mSignals = std::vector<Signal>(16)};
        capture.mSignals[0].mEdges = {249, 300};
        mCore.AddCapture(capture);
        mSession = mCore.MakeClientSession();
        mSession->SetChannelSettings(mCore.Ch(2), {.mLabel = "hidden", .mMinimized = true});
        Settings::GetInstance().SetDefaultSaveAsPath(ScratchFolder());
    }

    void Open(const DataExportSettings& stored = {})
    {
        Settings::GetInstance().SetDataExportSettings(stored);
        mWizard = std::make_unique<DataExportWizard>(mSession, mCore.mApi.ActiveSession());
        ShowAndActivate(*mWizard);
    }

    template <class Control>
    Control& Find(const QString& name) const
    {
        for (Control* control : mWizard->findChildren<Control*>()) {
            if (control->accessibleName() == name || control->property("text") == name)
                return *control;
        }
        throw std::runtime_error("no control " + name.toStdString());
    }

    void Choose(const QString& name, const QString& item)
    {
        QComboBox& choice = Find<QComboBox>(name);
        ASSERT_TRUE(choice.isVisible() && choice.findText(item) >= 0) << item.toStdString();
        choice.setCurrentText(item);
    }

    void CheckFirstChannels(int count)
    {
        Choose("Channels", "Choose which channels to export");
        const auto* list = mWizard->findChild<QListWidget*>();
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(row < count ? Qt::Checked : Qt::Unchecked);
    }

    void EnterTimes(const QString& start, const QString& end)
    {
        Find<QLineEdit>("Starting Time [s]").setText(start);
        Find<QLineEdit>("Ending Time [s]").setText(end);
    }

    bool CanExport() const { return Find<QPushButton>("Export").isEnabled(); }
    static DataExportSettings Stored() { return Settings::GetInstance().GetDataExportSettings(); }

    CoreFixture mCore;
    std::shared_ptr<Session> mSession;
    std::unique_ptr<DataExportWizard> mWizard;
};

} // namespace

TEST_F(DataExportWizardTest, OptionsFromAnotherCaptureAreMadeToFit)
{
    DataExportSettings stored;
    stored.mExportAllChannels = false;
    stored.mChannelsToExport = {Channel(77, 0)};
    stored.mSamplesRageType = ExportRange::BetweenTimingMarkers;
    Open(stored);
    EXPECT_EQ(Find<QComboBox>("Channels").currentText(), "Export all channels");
    EXPECT_EQ(Stored().mChannelsToExport.size(), 15u);
    EXPECT_THAT(Stored().mChannelsToExport, testing::Not(testing::Contains(mCore.Ch(2))));
    EXPECT_EQ(Find<QComboBox>("Samples").count(), 2);
    EXPECT_EQ(Find<QComboBox>("Samples").currentText(), "All time");

    stored.mSamplesRageType = ExportRange::BetweenSpecifiedTimes;
    Open(stored);
    EXPECT_EQ(Find<QLineEdit>("Ending Time [s]").text(), "0.5");
    EXPECT_TRUE(CanExport());

    mSession->AddTimingMarkerPair()->SetT1(5);
    const auto pair = mSession->AddTimingMarkerPair();
    pair->SetT1(100);
    pair->SetT2(2'000);
    Open(stored);
    Choose("Samples", "Between the timing markers");
    EXPECT_EQ(Stored().mStartingSampleInclusive, 100u);
    EXPECT_EQ(Stored().mEndingSampleInclusive, 2'000u);

    mSession->SetMetaDataPanelSettings({.mT1Active = true, .mT2Active = true, .mT1Sample = 900'000, .mT2Sample = 40});
    Open(stored);
    Choose("Samples", "Between the timing markers");
    EXPECT_EQ(Stored().mStartingSampleInclusive, 40u);
    EXPECT_EQ(Stored().mEndingSampleInclusive, 500'000u);
}

TEST_F(DataExportWizardTest, ExportNeedsChannelsAndTimesWithinTheCapture)
{
    Open();
    Choose("Samples", "Between the specified times");
    const std::tuple<QString, QString, bool> cases[] = {{"0.1", "0.1", false},   {"0.1", "soon", false},
                                                        {"0.1", "0.501", false}, {"-1e-6", "0.2", false},
                                                        {"nan", "0.2", false},   {" 1e-3", "0.5", true}};
    for (const auto& [start, end, valid] : cases) {
        EnterTimes(start, end);
        EXPECT_EQ(CanExport(), valid) << start.toStdString() << " to " << end.toStdString();
    }
    CheckFirstChannels(0);
    EXPECT_FALSE(CanExport());
    Choose("Channels", "Export all channels");
    EXPECT_TRUE(CanExport());
}

TEST_F(DataExportWizardTest, BinaryChoicesFollowTheChannels)
{
    Open();
    Choose("Format", "Binary");
    EXPECT_EQ(Find<QComboBox>("Word size").itemText(0), "Output each sample in 16-bit word");
    EXPECT_EQ(Stored().mBinaryOutputWordSize, BinaryWordSize::Bits16);
    CheckFirstChannels(15);
    EXPECT_FALSE(Find<QComboBox>("Bit placement").isEnabled());

    CheckFirstChannels(7);
    EXPECT_TRUE(Find<QComboBox>("Bit placement").isEnabled());
    Choose("Word size", "Output each sample in 8-bit byte");
    EXPECT_EQ(Stored().mBinaryOutputWordSize, BinaryWordSize::Bits8);
}

TEST_F(DataExportWizardTest, ExportsWhatWasChosenAfterAskingAboutTheFinalName)
{
    Open();
    CheckFirstChannels(2);
    Choose("Samples", "Between the specified times");
    EnterTimes("0.000249", "0.4");
    Choose("Delimiter", "Tab delimited");
    Choose("First column", "Use sample numbers");
    Choose("Columns", "Output single number");
    Choose("Radix", "Display in Binary");
    // As when a device is plugged in meanwhile.
    mCore.mApi.SetActiveSession(0);

    WriteWholeFile(ScratchFolder() / "kept.tsv", "earlier");
    const CautiousUser user({"kept", "data.TSV"});
    ClickButton(*mWizard, "Export");

    EXPECT_TRUE(user.GetQuestion().startsWith("kept.tsv already exists."));
    EXPECT_EQ(ReadWholeFile(ScratchFolder() / "kept.tsv"), "earlier");
    EXPECT_EQ(ReadWholeFile(ScratchFolder() / "data.TSV.tsv"), "Sample\tData[binary]\r\n249\t01\r\n300\t00\r\n");
    EXPECT_FALSE(mWizard->isVisible());
}

TEST_F(DataExportWizardTest, AFileThatCannotBeOpenedIsReportedAndClosesTheWizard)
{
    Open();
    std::filesystem::create_symlink(ScratchFolder() / "missing" / "data.csv", ScratchFolder() / "link.csv");
    QString title;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = FindShownWindow<QMessageBox>()) {
            title = box->windowTitle();
            box->accept();
        } else if (auto* files = FindShownWindow<QFileDialog>()) {
            files->findChild<QLineEdit*>("fileNameEdit")->setText("link.csv");
            static_cast<QDialog*>(files)->accept();
        }
    });
    user.start(1);
    ClickButton(*mWizard, "Export");

    EXPECT_EQ(title, "File Access Error");
    EXPECT_FALSE(mWizard->isVisible());
}
