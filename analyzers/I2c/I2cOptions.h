#pragma once

#include <vorsk/Channel.h>

// The applied settings, as the copy that a run or a simulation keeps.
struct I2cOptions {
    Channel mSda;
    Channel mScl;
};
