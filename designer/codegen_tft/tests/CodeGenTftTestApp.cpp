// The offscreen QApplication of the TFT generator tests.
#include "ide/common/tests/QtTestApp.h"
