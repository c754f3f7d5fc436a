// The offscreen QApplication of the resource tests: the collection is a window.
#include "ide/common/tests/QtTestApp.h"
