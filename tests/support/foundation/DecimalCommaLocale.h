#pragma once

#include <QTemporaryDir>

#include <locale>

// While it lives, the C and the C++ library write "1,5". The locale is compiled on the spot, so none need be installed.
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();

private:
    QTemporaryDir mFolder;
    std::locale mPrevious;
};
