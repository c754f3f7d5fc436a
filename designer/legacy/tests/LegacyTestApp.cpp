// The offscreen QApplication of the legacy widget tests.
#include "ide/common/tests/QtTestApp.h"
