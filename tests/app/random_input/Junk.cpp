#include "Junk.h"

#include "../files/IntermediateFileText.h"
#include "support/platform/ScratchFolder.h"

#include <QDir>

namespace {

constexpr const char* kOrdinaryTexts[] = {"0", "1", "2", "5", "8", "10", "0.5", "0.002", "100", "9600", "115200", "a"};
// clang-format off
constexpr const char* kOddTexts[] = {
    "", " ", "-1", "-0", ".", "1,5", "1e-300", "1e308", "1e999", "nan", "inf", "0x", "0x41", "0b1", "0.0000000001",
    "4294967295", "4294967296", "9223372036854775808", "99999999999999999999", "5 ms", "1ns", "%", "_", "%s%n", "%1",
    "'", "\"", "\\", "';--", "a=b;c", "<b>x", "&amp;&", "]]>", "µs", "日本語", "😀", "\u202eab", "\t", "a\nb", "\x01",
    "\uffff"};
// clang-format on

QString ValueOr(Dice& dice, std::initializer_list<const char*> soundValues)
{
    return dice.OneIn(3) ? JunkText(dice) : dice.Pick(soundValues);
}

QString CommandText(Dice& dice, const JunkFiles& files)
{
    switch (dice.Between(0, 10)) {
    case 0:
        return dice.Pick({"GET_SAMPLE_RATE", "get_num_samples", "GET_ANALYZERS", "GET_CAPTURE_PRETRIGGER_BUFFER_SIZE"});
    case 1:
        return "SET_SAMPLE_RATE," + ValueOr(dice, {"25000", "1000000", "4000000,0", "16000000", "24000000"});
    case 2:
        return "SET_CAPTURE_SECONDS," + ValueOr(dice, {"0.0011", "0.01", "0.05"});
    case 3:
        return "SET_CAPTURE_PRETRIGGER_BUFFER_SIZE," + ValueOr(dice, {"1000000"});
    case 4:
        return "CAPTURE";
    case 5:
        return "CAPTURE_TO_FILE," + files.PickSessionPath(dice);
    case 6:
        return "SAVE_TO_FILE," + files.PickSessionPath(dice);
    case 7:
        return "LOAD_FROM_FILE," + files.PickPathToOpen(dice);
    case 8:
        return "EXPORT_ALL_MATLAB," + files.PickExportPath(dice);
    case 9:
        return "EXPORT_ANALYZER," + (dice.OneIn(5) ? JunkText(dice) : QString::number(dice.Between(0, 4))) + ',' +
               files.PickExportPath(dice) + dice.Pick({"", ",send"});
    default:
        return dice.Pick({"", "CAPTURE,", "SET_TRIGGER,", "GET_ANALYZERS,,"}) + JunkText(dice);
    }
}

} // namespace

QString JunkText(Dice& dice)
{
    if (dice.OneIn(40))
        return QString(dice.Between(100, 3000), dice.Pick({'W', '9', ' '}));
    return dice.OneIn(2) ? dice.Pick(kOrdinaryTexts) : dice.Pick(kOddTexts);
}

JunkFiles::JunkFiles(QString folder) : mFolder(std::move(folder))
{
    QDir().mkpath(mFolder);
    const std::filesystem::path path = mFolder.toStdString();
    WriteWholeFile(path / "damaged.vorskdata", "\x7f\x01\x16serialization::archive");
    WriteWholeFile(path / "other.vorsksettings", "");
    WriteWholeFile(path / "old.brelix_intermediate", kIntermediateFileText);
}

QStringList JunkFiles::GetSessionPaths() const
{
    return {mFolder + "/a.vorskdata", mFolder + "/b.vorskdata", mFolder + "/<b>ü %1.vorskdata"};
}

QString JunkFiles::PickSessionPath(Dice& dice) const
{
    return dice.OneIn(10) ? QString(mFolder + "/missing/a.vorskdata") : dice.Pick(GetSessionPaths());
}

QString JunkFiles::PickExportPath(Dice& dice) const
{
    return mFolder + dice.Pick({"/out", "/out.csv", "/out.txt", "/out.jpg", "/%s ü", "/missing/out"});
}

QString JunkFiles::PickPathToOpen(Dice& dice) const
{
    if (!dice.OneIn(3))
        return dice.OneIn(2) ? GetAnnotatedPath() : PickSessionPath(dice);
    return mFolder + dice.Pick({"/damaged.vorskdata", "/other.vorsksettings", "/old.brelix_intermediate", "/out.csv"});
}

QByteArray JunkCommand(Dice& dice, const JunkFiles& files)
{
    if (!dice.OneIn(12))
        return CommandText(dice, files).toUtf8() + '\0';
    QByteArray bytes(dice.Between(0, 300), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(dice.Between(0, 255));
    return bytes + '\0';
}
