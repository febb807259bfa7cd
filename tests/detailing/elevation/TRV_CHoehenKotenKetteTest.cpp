#include <gtest/gtest.h>

#include "TRV_CHoehenKotenKette.h"
