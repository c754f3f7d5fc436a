// Pictures the statistics and chart windows save of themselves into the project's "Images/".
#pragma once

#include <QPixmap>
#include <functional>
#include <string>

namespace vel::ide {

// Saves the picture as `folder` + `caption` + ".bmp" (the folder is made when missing) and opens
// the folder; an error naming the file when it cannot be saved. The file name, or empty.
std::string SavePicture(const QPixmap& picture, const std::string& folder, const std::string& caption,
                        const std::function<void(const std::string& folder)>& openFolder);

}  // namespace vel::ide
