#include "support/foundation/DecimalCommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

DecimalCommaLocale::DecimalCommaLocale()
{
    const QString source = mFolder.filePath("source");
    const QString charmap = mFolder.filePath("charmap");
    std::ofstream(source.toStdString()) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\n"
                                           "END LC_NUMERIC\n";
    std::ofstream(charmap.toStdString()) << "CHARMAP\n<U0000>..<U007F> \\x00\nEND CHARMAP\n";
    // Not through QProcess: after its way of forking, the thread sanitizer lets the parent start no thread.
    // The status is of no use, since the missing categories count as errors.
    const QString command = "cd '" + mFolder.path() + "' && localedef --force --quiet -f ./charmap -i ./source ./comma";
    [[maybe_unused]] const int status = std::system(qUtf8Printable(command));

    mPrevious = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    qputenv("LOCPATH", mFolder.path().toLocal8Bit());
    const bool loaded = std::setlocale(LC_NUMERIC, "comma") && *std::localeconv()->decimal_point == ',';
    qunsetenv("LOCPATH");
    if (!loaded)
        throw std::runtime_error("localedef made no locale with a decimal comma");
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(mPrevious);
}
