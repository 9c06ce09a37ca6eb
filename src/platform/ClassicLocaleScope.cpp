#include "platform/ClassicLocaleScope.h"

ClassicLocaleScope::ClassicLocaleScope()
{
    static const locale_t sClassic = newlocale(LC_ALL_MASK, "C", nullptr);
    mPrevious = uselocale(sClassic);
}

ClassicLocaleScope::~ClassicLocaleScope()
{
    uselocale(mPrevious);
}
