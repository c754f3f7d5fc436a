// The offscreen QApplication of the canvas tests.
#include "ide/common/tests/QtTestApp.h"
