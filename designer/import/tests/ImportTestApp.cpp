// The offscreen QApplication of the import tests: old screens are loaded into canvases.
#include "ide/common/tests/QtTestApp.h"
