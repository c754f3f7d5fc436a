// The offscreen QApplication of the screen tests.
#include "ide/common/tests/QtTestApp.h"
