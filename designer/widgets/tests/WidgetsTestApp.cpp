// The offscreen QApplication of the widget tests.
#include "ide/common/tests/QtTestApp.h"
