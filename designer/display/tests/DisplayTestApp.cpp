// The offscreen QApplication of the display tests.
#include "ide/common/tests/QtTestApp.h"
