/*
 * Gathers what a design needs from outside the generator, its fonts and pictures, and reports what
 * cannot be used. Font uses are listed screen by screen with the widget that names them, and that
 * list then serves the check for missing families. Pictures go from a path to the project's file,
 * through its extension and bytes, to the lines of a source array. Problems end up in the
 * generation report, and the work goes on with the next font or picture.
 */
#include "designer/codegen/DesignResources.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <map>

#include "designer/canvas/DiagramControl.h"
#include "designer/properties/TextProperty.h"
#include "designer/resources/BmpImage.h"
#include "designer/resources/ImageUtils.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The families designs from the original platform name most; where Linux lacks them, the system's
// own sans, serif or monospace face stands in as their substitute, so they are no missing font.
bool HasStandIn(const std::string& family) {
  static const char* const Families[] = {
      "Arial",         "Calibri",  "Cambria",        "Consolas",
      "Courier New",   "Georgia",  "Lucida Console", "Microsoft Sans Serif",
      "MS Sans Serif", "Segoe UI", "Tahoma",         "Times New Roman",
      "Trebuchet MS",  "Verdana"};
  for (const char* name : Families)
    if (SameText(family, name)) return true;
  return false;
}

void AddUses(const TatDiagram& diagram, const std::string& screen, std::vector<TFontUse>& uses) {
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
    TDiagramControl* control = diagram.Object(i);
    auto* text = dynamic_cast<IQnTextProperty*>(control);
    // Controls without the text interface have no font and are passed over.
    if (!text) continue;
    uses.push_back({.Font = WidgetFontSpec(*text), .Screen = screen, .Object = control->GetName()});
  }
}

// The screen showing the widget; empty when no screen does.
std::string ScreenOf(const std::vector<TQnScreen*>& screens, const IInterface* widget) {
  for (const TQnScreen* screen : screens) {
    if (!screen) continue;
    const TQnDiagram& diagram = *screen->QnDiagram();
    // The cast brings both sides to the same interface pointer; the address of the control itself
    // can differ from that of its interface part.
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
      if (dynamic_cast<const IInterface*>(diagram.Object(i)) == widget) return screen->GetName();
  }
  return {};
}

}  // namespace

std::string UpperExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/pic" gives an empty result, "pics/a.bmp"
  // gives ".BMP" with its dot. Both kinds of slash count.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return UpperCase(path.substr(dot));
}

TFontSpec WidgetFontSpec(IQnTextProperty& text) {
  return {.Name = text.GetFontName(),
          .Size = text.GetFontSize(),
          .Style = static_cast<int32_t>(text.GetFontStyle().Bits()),
          .StartChar = text.GetStartChar(),
          .EndChar = text.GetEndChar(),
          .SystemFont = text.GetSystemFont()};
}

// The folder must end with its separator, as none is added: "/p/" with "./pics/a.bmp" gives
// "/p/pics/a.bmp". A path with neither mark comes back unchanged.
std::string ResolvedPicturePath(const std::string& path, const std::string& projectFolder) {
  for (const std::string_view relative : {".\\", "./"})
    if (const std::size_t at = path.find(relative); at != std::string::npos)
      return projectFolder + path.substr(0, at) + path.substr(at + relative.size());
  return path;
}

std::vector<TFontUse> CollectFontUses(const std::vector<TQnScreen*>& screens, const TatDiagram* resources) {
  std::vector<TFontUse> uses;
  for (const TQnScreen* screen : screens)
    if (screen) AddUses(*screen->QnDiagram(), screen->GetName(), uses);
  // Fonts of the resource diagram belong to no screen and carry the name "Resources" in reports.
  if (resources) AddUses(*resources, "Resources", uses);
  return uses;
}

void ReportMissingFontFamilies(const std::vector<TFontUse>& uses, TGenerationReport& report) {
  std::map<std::string, std::vector<const TFontUse*>> missing;
  // The map sorts by name, so this list keeps the order in which families first appear, and the
  // warnings follow the design. The map holds pointers into uses, which must not change meanwhile.
  std::vector<std::string> order;
  for (const TFontUse& use : uses) {
    if (use.Font.SystemFont || HasStandIn(use.Font.Name) ||
        QFontDatabase::hasFamily(QString::fromStdString(use.Font.Name)))
      continue;
    auto& users = missing[use.Font.Name];
    if (users.empty()) order.push_back(use.Font.Name);
    users.push_back(&use);
  }
  for (const std::string& family : order) {
    const std::vector<const TFontUse*>& users = missing[family];
    std::string widgets;
    // One warning per family names its users, as in "Label1 (Screen1), Label2 (Screen2)", and is
    // attached to the first of them.
    for (const TFontUse* use : users)
      widgets += (widgets.empty() ? "" : ", ") + use->Object + " (" + use->Screen + ")";
    // Asks Qt which family it really picks for the missing name, so the warning can tell what will
    // be seen.
    const std::string drawn = QFontInfo(QFont(QString::fromStdString(family))).family().toStdString();
    report.AddWarning(
        "The font " + family + " is not installed: " + drawn + " is drawn in its place for " + widgets,
        users.front()->Screen, users.front()->Object);
  }
}

TPictureKinds AddImageArrays(const TMyImageList& images, const std::vector<TQnScreen*>& screens,
                             const std::string& projectFolder, const TPictureTarget& target,
                             TStringList& lines, std::vector<std::string>& arrayNames,
                             TGenerationReport& report) {
  TPictureKinds kinds;
  for (int i = 0; i < images.Count(); ++i) {
    const TImageInfo& image = images.Items(i);
    // A picture without a user is skipped without a report, since there is no widget to name. When
    // several widgets share a picture, the first one stands for it in errors.
    if (image.Users.empty() || !image.Users.front()) continue;
    IInterface* widget = image.Users.front();
    auto* control = dynamic_cast<TDiagramControl*>(widget);
    const std::string object = control ? control->GetName() : std::string();
    const std::string screen = ScreenOf(screens, widget);
    std::string name = image.Name, path = ResolvedPicturePath(image.Path, projectFolder);
    // The image list files a picture without path under the placeholder's name.
    if (name.empty() || IsPlaceholderPicture(image.Path)) name = "no_image_TFT_bmp";
    // Just writes the error; each caller must continue afterwards, so that one bad picture does
    // not stop the rest.
    auto fail = [&](const std::string& why) {
      report.AddError("The picture " + image.Path + " of " + object + " on screen " + screen + " " + why,
                      screen, object);
    };
    const std::string extension = UpperExtension(path);
    if (extension != ".BMP" && extension != ".JPG" && extension != ".JPEG") {
      fail("is neither a bitmap (.bmp) nor a JPEG picture (.jpg, .jpeg)");
      continue;
    }
    std::string bytes;
    if (!ReadPictureBytes(path, bytes)) {
      fail("cannot be read from " + path);
      continue;
    }
    TStringList produced;
    // A JPEG takes this branch when the target wants bitmaps. It is then decoded rather than
    // parsed and counts as Bitmap in the result, not as Jpeg.
    if (extension == ".BMP" || target.JpegAsBitmap) {
      const bool bmp = extension == ".BMP";
      const std::optional<TBmpImage> bitmap = bmp ? TBmpImage::Parse(bytes) : TBmpImage::Decode(bytes);
      if (!bitmap) {
        fail(bmp ? "is not an uncompressed 1-, 4-, 8-, 16-, 24- or 32-bit bitmap" : "cannot be decoded");
        continue;
      }
      BitmapToSourceArray(*bitmap, name, target, produced);
      kinds.Bitmap = true;
    } else {
      PictureToSourceArray(bytes, name, target, produced);
      kinds.Jpeg = true;
    }
    // The first produced line is what arrayNames receives, so both array writers must put the
    // array's own line first. Failed pictures never get here and leave no trace in the names, the
    // lines or the kinds.
    arrayNames.push_back(produced[0]);
    lines.AddStrings(produced);
  }
  return kinds;
}

}  // namespace vel::designer
