// The offscreen QApplication of the palette tests.
#include "ide/common/tests/QtTestApp.h"
