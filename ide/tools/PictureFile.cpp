/*
 * Writes a pixmap to a BMP file, making its folder first, and answers with the file name or, after
 * an error message, an empty string.
 */
#include "ide/tools/PictureFile.h"

#include <QSaveFile>
#include <filesystem>
#include <system_error>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"

namespace vel::ide {

std::string SavePicture(const QPixmap& picture, const std::string& folder, const std::string& caption,
                        const std::function<void(const std::string& folder)>& openFolder) {
  const std::string fileName = folder + caption + ".bmp";
  std::error_code error;
  // A failure here is not checked by itself; opening the file below then fails and reports it.
  std::filesystem::create_directories(folder, error);
  QSaveFile file(ToQ(fileName));
  if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit()) {
    Dialogs().ShowError("Picture not saved.", "Could not save the picture as " + fileName, "");
    return {};
  }
  if (openFolder) openFolder(folder);
  return fileName;
}

}  // namespace vel::ide
