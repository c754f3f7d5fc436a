/*
 * Generates a picture's code in three languages, formats it for the editor or for files, and
 * provides the error messages and radio groups the pages use. The position in a TGlcdCodeSet is
 * the language number throughout, so the generator, the file suffixes and the pages' compiler
 * choice must keep the same order.
 */
#include "ide/tools/GlcdCodeFiles.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QString>

#include "ide/common/Dialogs.h"
#include "ide/common/QtText.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

namespace vel::ide {

namespace {

// Indexed like TGlcdCodeSet; a changed order would put code under another language's file name.
constexpr std::array<const char*, 3> CodeFileSuffixes{"_generated_Corvant.txt", "_generated_Velloran.txt",
                                                     "_generated_Bramlet.txt"};

}  // namespace

TGlcdCodeSet GlcdCodeSet(const TGlcdCodeHeader& header, const TCodeRows& rows) {
  TGlcdCodeSet code;
  for (std::size_t i = 0; i < code.size(); ++i) code[i] = GlcdCode(header, rows, static_cast<TLcdLanguage>(i));
  return code;
}

QString GlcdCodeText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return ToQ(text);
}

// Stops at the first failure; files already written stay. The folder is joined to the prefix
// without a separator, so it must end with one.
bool WriteGlcdCodeFiles(const std::string& folder, const std::string& prefix, const TGlcdCodeSet& code,
                        bool report) {
  bool written = ForceDirectories(folder);
  for (std::size_t i = 0; written && i < code.size(); ++i) {
    std::string bytes;
    for (const std::string& line : code[i]) bytes += line + "\r\n";
    written = WriteFileBytes(folder + prefix + CodeFileSuffixes[i], bytes);
  }
  if (!written && report)
    Dialogs().ShowError("Code files not written.", "Could not write the generated code into " + folder,
                        "The code is shown in the editor and can be copied from there.");
  return written;
}

void ReportPictureError(TPictureError error, const std::string& file) {
  switch (error) {
    case TPictureError::NotMonochrome:
      Dialogs().AskWarning("Only monochromatic bitmaps supported", "", "");
      break;
    case TPictureError::CannotLoad:
      Dialogs().ShowError(Joined("Could not load: ", file), "", "");
      break;
    case TPictureError::TooLarge:
      Dialogs().ShowError("Bitmap Size is invalid!", "", "");
      break;
    // No message for a missing file, and nothing to report without an error.
    case TPictureError::None:
    case TPictureError::Missing:
      break;
  }
}

// Button ids are the positions in items, from 0, so callers can use checkedId as an index or enum
// value. The list must not be empty, because button 0 is checked unconditionally.
QButtonGroup* AddGlcdChoice(QWidget* page, QBoxLayout* layout, const char* name, const char* caption,
                        const std::vector<const char*>& items) {
  auto* box = new QGroupBox(caption, page);
  box->setObjectName(name);
  auto* inner = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  group->setObjectName(name);
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(item, box);
    group->addButton(button, id++);
    inner->addWidget(button);
  }
  group->button(0)->setChecked(true);
  layout->addWidget(box);
  return group;
}

}  // namespace vel::ide
