// The offscreen QApplication of the FT8xx generator tests.
#include "ide/common/tests/QtTestApp.h"
