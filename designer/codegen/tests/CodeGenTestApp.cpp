// The offscreen QApplication of the generator base tests.
#include "ide/common/tests/QtTestApp.h"
