// The offscreen QApplication of the inspector tests.
#include "ide/common/tests/QtTestApp.h"
