#include "art/Resources.h"

#include <QtGlobal>

void RegisterResources()
{
    Q_INIT_RESOURCE(Art);
    Q_INIT_RESOURCE(Fonts);
}
