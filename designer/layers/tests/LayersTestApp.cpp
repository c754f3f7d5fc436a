// The offscreen QApplication of the layers tests.
#include "ide/common/tests/QtTestApp.h"
