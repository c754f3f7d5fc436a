// The offscreen QApplication of the designer main window's tests.
#include "ide/common/tests/QtTestApp.h"
