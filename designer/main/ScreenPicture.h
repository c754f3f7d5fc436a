// The active screen as a picture: written to a bitmap file, or handed to the environment's
// printing.
#pragma once

#include <QImage>
#include <string>

namespace vel::designer {

class TQnScreen;

// The screen's page as the display shows it, without grid and selection handles.
QImage ScreenPicture(const TQnScreen& screen);
// Asks for a ".bmp" file (proposing the screen's name) and writes the picture to it; false when
// the user cancelled or the file could not be written (which is said).
bool SaveScreenToBmp(const TQnScreen& screen);

}  // namespace vel::designer
