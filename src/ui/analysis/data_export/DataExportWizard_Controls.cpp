#include "ui/analysis/data_export/DataExportWizard.h"

#include "core/export/ExportSource.h"
#include "foundation/settings/DataExportSettings.h"
#include "ui/analysis/data_export/ExportChoice.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/UIUtilities.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kWidth = 300;
constexpr int kGroupSpacing = 10;
constexpr int kControlSpacing = 5;
constexpr int kMostVisibleChannels = 8;
// With every group open, a full list would push the buttons off a screen lower than this.
constexpr int kLowScreenHeight = 800;
constexpr int kMostVisibleChannelsOnLowScreen = 4;

constexpr const char* kExportOrder = " ( U64 )\t Number of samples exported\n"
                                     " ( U64 )\t Number of analog channels exported\n"
                                     " ( double )\t Time[s] if first sample\n"
                                     " ( double )\t Time[s] between samples( sample period )\n"
                                     " ( float[] )\t 1st analog channel , in its entirety\n"
                                     " ( float[] )\t 2nd analog channel , in its entirety\n"
                                     " ( float[] )\t ...\n"
                                     " ( float[] )\t Last analog channel , in its entirety";

BinaryWordSize SmallestWordFor(const std::vector<Channel>& channels)
{
    std::uint32_t highest = 0;
    for (const Channel& channel : channels)
        highest = std::max(highest, channel.mChannelIndex);
    using enum BinaryWordSize;
    return highest < 8 ? Bits8 : highest < 16 ? Bits16 : highest < 32 ? Bits32 : Bits64;
}

// Two labels side by side, because a label's own tab stops do not line the columns up.
QWidget* MakeTabbedText(const QString& text)
{
    auto* columns = new QWidget;
    auto* layout = new QHBoxLayout(columns);
    layout->setContentsMargins({});
    for (const int column : {0, 1}) {
        QStringList cells = text.split('\n');
        for (QString& cell : cells)
            cell = cell.section('\t', column, column);
        auto* label = new QLabel(cells.join('\n'), columns);
        label->setFont(MakeFont("Roboto Medium", 10));
        layout->addWidget(label, column);
    }
    return columns;
}

} // namespace

void DataExportWizard::CreateControls()
{
    setObjectName("DataExportWizard");
    SetTitle("Data Export");
    SetWidth(kWidth);
    ContentWidget()->setFixedWidth(kWidth);
    mLayout = new QVBoxLayout(ContentWidget());
    mLayout->setContentsMargins(kGroupSpacing, kGroupSpacing, kGroupSpacing, kGroupSpacing);
    mLayout->setSpacing(kGroupSpacing);

    CreateChannelGroup();
    CreateRangeGroup();
    mFormat = AddChoice(AddGroup("Export Format"), "Format");
    using enum ExportFormat;
    mFormat->SetItems<ExportFormat>({{Binary, "Binary"}, {Csv, "Csv"}, {Vcd, "Vcd"}, {Matlab, "Matlab"}});
    CreateCsvGroup();
    CreateBinaryGroups();
    CreateButtons();
}

QGroupBox* DataExportWizard::AddGroup(const QString& title)
{
    auto* group = new QGroupBox(title, this);
    group->setObjectName("GroupBoxWindows");
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(kControlSpacing, kControlSpacing, kControlSpacing, kControlSpacing);
    layout->setSpacing(kControlSpacing);
    mLayout->addWidget(group);
    return group;
}

ExportChoice* DataExportWizard::AddChoice(QGroupBox* group, const QString& name)
{
    auto* choice = new ExportChoice(group);
    choice->setAccessibleName(name);
    group->layout()->addWidget(choice);
    connect(choice, &QComboBox::currentIndexChanged, this, &DataExportWizard::changedSlot);
    return choice;
}

void DataExportWizard::CreateChannelGroup()
{
    QGroupBox* group = AddGroup("Channels to Export");
    mAllChannels = AddChoice(group, "Channels");
    mAllChannels->SetItems<bool>({{true, "Export all channels"}, {false, "Choose which channels to export"}});

    mChannelList = new QListWidget(group);
    mChannelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Channel& channel : mExportableChannels) {
        const QString label = QString::fromStdString(GetChannelLabel(*mSession, channel));
        auto* item =
            new QListWidgetItem(QString("%1 - '%2' ( DIGITAL ) ").arg(channel.mChannelIndex).arg(label), mChannelList);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    mChannelList->ensurePolished();
    const bool isScreenLow = screen()->availableGeometry().height() < kLowScreenHeight;
    const int rows =
        std::min(mChannelList->count(), isScreenLow ? kMostVisibleChannelsOnLowScreen : kMostVisibleChannels);
    mChannelList->setFixedHeight(rows * mChannelList->sizeHintForRow(0) + 2 * mChannelList->frameWidth());
    group->layout()->addWidget(mChannelList);
    connect(mChannelList, &QListWidget::itemChanged, this, &DataExportWizard::changedSlot);
}

void DataExportWizard::CreateRangeGroup()
{
    QGroupBox* group = AddGroup("Samples to Export");
    mRange = AddChoice(group, "Samples");
    mRange->SetItems<ExportRange>({{ExportRange::AllTime, "All time"},
                                   {ExportRange::BetweenTimingMarkers, "Between the timing markers"},
                                   {ExportRange::BetweenSpecifiedTimes, "Between the specified times"}});

    mTimes = new QWidget(group);
    auto* grid = new QGridLayout(mTimes);
    grid->setContentsMargins({});
    grid->setSpacing(kControlSpacing);
    const auto addField = [&](const QString& name, int column) {
        auto* field = new QLineEdit(mTimes);
        field->setAccessibleName(name);
        grid->addWidget(new QLabel(name, mTimes), 0, column);
        grid->addWidget(field, 1, column);
        connect(field, &QLineEdit::textChanged, this, &DataExportWizard::changedSlot);
        return field;
    };
    mStartingTime = addField("Starting Time [s]", 0);
    mEndingTime = addField("Ending Time [s]", 1);
    group->layout()->addWidget(mTimes);
}

void DataExportWizard::CreateCsvGroup()
{
    mCsvGroup = AddGroup("CSV Settings");
    mCsvHeaders = AddChoice(mCsvGroup, "Headings");
    mCsvHeaders->SetItems<CsvHeaders>(
        {{CsvHeaders::Include, "Include column headings"}, {CsvHeaders::LeaveOut, "Don't include column headings"}});
    mCsvDelimiter = AddChoice(mCsvGroup, "Delimiter");
    mCsvDelimiter->SetItems<CsvDelimiter>(
        {{CsvDelimiter::Comma, "Comma delimited"}, {CsvDelimiter::Tab, "Tab delimited"}});
    mCsvTimestamp = AddChoice(mCsvGroup, "First column");
    mCsvTimestamp->SetItems<CsvTimestamp>(
        {{CsvTimestamp::Seconds, "Use timestamps [s]"}, {CsvTimestamp::SampleNumber, "Use sample numbers"}});
    mCsvOutputMode = AddChoice(mCsvGroup, "Columns");
    mCsvOutputMode->SetItems<CsvOutputMode>({{CsvOutputMode::SingleNumber, "Output single number"},
                                             {CsvOutputMode::ColumnPerChannel, "Output one column for every bit"}});
    mCsvDensity = AddChoice(mCsvGroup, "Rows");
    mCsvDensity->SetItems<CsvDensity>({{CsvDensity::RowPerChange, "Output one row per change"},
                                       {CsvDensity::RowPerSample, "Output one row per sample (slower, larger file)"}});
    mCsvDisplayBase = AddChoice(mCsvGroup, "Radix");
    mCsvDisplayBase->SetItems<DisplayBase>({{DisplayBase::Binary, "Display in Binary"},
                                            {DisplayBase::Decimal, "Display in Decimal"},
                                            {DisplayBase::Hexadecimal, "Display in Hex"}});
}

void DataExportWizard::CreateBinaryGroups()
{
    mBinaryGroup = AddGroup("Binary Settings");
    mBinaryOutputMode = AddChoice(mBinaryGroup, "Records");
    mBinaryOutputMode->SetItems<BinaryOutputMode>(
        {{BinaryOutputMode::EachSample, "Output data for each sample"},
         {BinaryOutputMode::OnChange,
          "Output data only when data changes (Each sample preceded by 64-bit sample number)"}});
    mBinaryBitShifting = AddChoice(mBinaryGroup, "Bit placement");
    mBinaryBitShifting->SetItems<BinaryBitShifting>(
        {{BinaryBitShifting::OriginalPositions, "Keep bits in original positions"},
         {BinaryBitShifting::ShiftRight, "Shift bits right to fill unused positions"}});
    mBinaryWordSize = AddChoice(mBinaryGroup, "Word size");

    mOrderGroup = AddGroup("Data export order");
    mOrderGroup->layout()->addWidget(MakeTabbedText(kExportOrder));
}

void DataExportWizard::CreateButtons()
{
    mExportButton = new StylablePushButton("Export", this);
    auto* cancelButton = new StylablePushButton("Cancel", this);
    mExportButton->setDefault(true);
    connect(mExportButton, &QPushButton::clicked, this, &DataExportWizard::exportSlot);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(mExportButton);
    row->addWidget(cancelButton);
    mLayout->addLayout(row);
}

// Only words in which every exported channel has its bit.
void DataExportWizard::OfferWordSizes(const DataExportSettings& settings)
{
    mBinaryWordSize->SetItems<BinaryWordSize>({{BinaryWordSize::Bits8, "Output each sample in 8-bit byte"},
                                               {BinaryWordSize::Bits16, "Output each sample in 16-bit word"},
                                               {BinaryWordSize::Bits32, "Output each sample in 32-bit word"},
                                               {BinaryWordSize::Bits64, "Output each sample in 64-bit word"}});
    const BinaryWordSize smallest = SmallestWordFor(settings.mChannelsToExport);
    for (int size = 0; size < static_cast<int>(smallest); ++size)
        mBinaryWordSize->RemoveItem(size);
    mBinaryWordSize->Select(std::max(settings.mBinaryOutputWordSize, smallest));
}
