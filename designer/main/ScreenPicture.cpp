/*
 * Takes a screen's picture from its diagram and stores it as a bitmap, encoding it in memory
 * before the chosen file is written.
 */
#include "designer/main/ScreenPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <optional>
#include <string_view>

#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "ide/common/Dialogs.h"
#include "platform/Text.h"

namespace vel::designer {

// A screen without a diagram gives a null image, which QImage refuses to save, so SaveScreenToBmp
// then ends in its error message.
QImage ScreenPicture(const TQnScreen& screen) {
  return screen.QnDiagram() != nullptr ? screen.QnDiagram()->PageImage() : QImage();
}

bool SaveScreenToBmp(const TQnScreen& screen) {
  ide::TFileDialogSetup setup;
  setup.Filter = "Bitmap files (*.bmp)|*.bmp";
  setup.DefaultExtension = "*.bmp";
  setup.FileName = screen.GetName();
  const auto chosen = ide::Dialogs().PromptSaveFile(setup);
  if (!chosen || chosen->FileNames.empty()) return false;
  const std::string& file = chosen->FileNames.front();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The conditions stop at the first failure, so a failed encoding leaves an existing file
  // untouched.
  if (buffer.open(QIODevice::WriteOnly) && ScreenPicture(screen).save(&buffer, "BMP") &&
      WriteFileBytes(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
    return true;
  ide::Dialogs().ShowError("Save Screen To BMP", "The screen could not be written to " + file + ".", "");
  return false;
}

}  // namespace vel::designer
