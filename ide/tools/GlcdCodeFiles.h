// What the pages of the GLCD bitmap editor share: the code of a picture in the three languages
// written into the pictures folder, and the messages of a picture that cannot be taken.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ide/tools/GlcdPicture.h"

class QBoxLayout;
class QButtonGroup;
class QString;
class QWidget;

namespace vel::ide {

// Lines by language (C, Pascal, Basic).
using TGlcdCodeSet = std::array<std::vector<std::string>, 3>;

TGlcdCodeSet GlcdCodeSet(const TGlcdCodeHeader& header, const TCodeRows& rows);
// The lines as an editor shows them.
QString GlcdCodeText(const std::vector<std::string>& lines);
// `prefix` + "_generated_Corvant.txt", "_Velloran.txt" and "_Bramlet.txt" in `folder`, lines closed
// by CR LF; when `report`, one error naming the folder when any of them cannot be written.
bool WriteGlcdCodeFiles(const std::string& folder, const std::string& prefix, const TGlcdCodeSet& code,
                        bool report);
// The message of a picture chosen in the dialog that cannot be taken; none for a missing file.
void ReportPictureError(TPictureError error, const std::string& file);
// A titled group of radio buttons named `name`, the first chosen, added to `layout`.
QButtonGroup* AddGlcdChoice(QWidget* page, QBoxLayout* layout, const char* name, const char* caption,
                            const std::vector<const char*>& items);

}  // namespace vel::ide
