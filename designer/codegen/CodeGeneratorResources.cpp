// The fonts and pictures of a generation and the resource requests of the generator base.
#include <algorithm>
#include <memory>

#include "designer/codegen/CodeGenerator.h"
#include "designer/codegen/FontConverter.h"
#include "designer/hardware/Board.h"
#include "designer/project/ProjectKinds.h"
#include "designer/project/ProjectVistel.h"
#include "designer/properties/ImageProperties.h"
#include "designer/resources/ResourceUtils.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

// The entries of `found` the report does not hold yet: fonts are collected for the resources unit
// and again for the binary resource file.
void AppendNew(TGenerationReport& report, const TGenerationReport& found) {
  for (const TReportEntry& entry : found.Entries()) {
    // Two entries are the same when kind, text, screen and object all agree. The search runs over
    // the growing report, so repeats within found are dropped too.
    const bool known =
        std::any_of(report.Entries().begin(), report.Entries().end(), [&entry](const TReportEntry& e) {
          return e.Kind == entry.Kind && e.Text == entry.Text && e.Screen == entry.Screen &&
                 e.Object == entry.Object;
        });
    if (known) continue;
    // Every kind other than an error is added as a warning.
    if (entry.Kind == TReportKind::rkError)
      report.AddError(entry.Text, entry.Screen, entry.Object);
    else
      report.AddWarning(entry.Text, entry.Screen, entry.Object);
  }
}

bool UsesBinaryFile() {
  const TProjectVistel* project = ActiveDesignerProject();
  return project != nullptr && project->UsesBinaryResources();
}

}  // namespace

void TCodeGeneratorAbstract::CollectFonts(std::vector<TFontEntry>& fonts) {
  // The converter is made on the first call and lives on inside FFontConvert, so later calls share
  // it; a function set beforehand is used instead. The shared pointer keeps the lambda copyable.
  if (!FFontConvert) {
    auto converter = std::make_shared<TFontConverter>();
    FFontConvert = [converter](const TFontConversion& conversion, std::string& text, std::string& error) {
      return converter->Convert(conversion, text, error);
    };
  }
  const TProjectVistel* project = ActiveDesignerProject();
  const TFontTarget target{.Eve = IsEveProject(),
                           .OnePixelSpace = project != nullptr && project->OnePixelSpaceWidth,
                           .Convert = FFontConvert};
  const std::vector<TFontUse> uses = CollectFontUses(FScreens, FResourceDiagram);
  // Findings go to a report of their own first, so that AppendNew can leave out those an earlier
  // collection already added. Missing families are reported before the entries are built and so
  // come first.
  TGenerationReport found;
  ReportMissingFontFamilies(uses, found);
  fonts = CollectFontEntries(uses, target, found);
  AppendNew(FReport, found);
}

// Adds to the list without clearing it, so a caller that collects again must clear it first, as
// GenerateBinaryResources does.
void TCodeGeneratorAbstract::CollectImages(TMyImageList* images) const {
  if (images == nullptr) return;
  auto add = [images](const TatDiagram& diagram) {
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
      if (auto* picture = dynamic_cast<IQnImageProperties*>(diagram.Object(i))) {
        // A widget without a picture holds the placeholder's name.
        const std::string path = picture->GetPicturePath();
        images->AddImage(SameText(path, "NO_IMAGE.BMP") ? std::string() : path, picture);
      }
  };
  // These three types merely decide whether the screens are walked; once they are, any object with
  // the picture interface is taken. The resource diagram below depends on the project's setting
  // instead.
  if (FUsedObjTypes.Contains(TObjTypes::_otImage) || FUsedObjTypes.Contains(TObjTypes::_otStaticImage) ||
      FUsedObjTypes.Contains(TObjTypes::_otEveScreenSaver))
    for (const TQnScreen* screen : FScreens)
      if (screen != nullptr) add(*screen->QnDiagram());
  const TProjectVistel* project = ActiveDesignerProject();
  if (project != nullptr && project->ExternalResources && FResourceDiagram != nullptr) add(*FResourceDiagram);
}

TPictureKinds TCodeGeneratorAbstract::AddImageArrays(TStringList& lines, const TPictureTarget& target) {
  // The qualifier is needed: without it the name would find this method, which hides the free
  // function.
  return designer::AddImageArrays(FImages, FScreens, FProjectFolder, target, lines, FImageArrayNames,
                                  FReport);
}

std::string TCodeGeneratorAbstract::FindFontName(const TFontSpec& font) const {
  // The first entry with the same font wins. An empty result means the font is not in FFonts,
  // which is also the case before CollectFonts has filled it.
  const auto found = std::find_if(FFonts.begin(), FFonts.end(),
                                  [&font](const TFontEntry& e) { return SameFontSpec(e.Font, font); });
  return found == FFonts.end() ? std::string() : found->Identifier;
}

bool TCodeGeneratorAbstract::WriteResources(TStringList& sourceLines, TStringList& headerLines,
                                            std::string& stream) {
  const TProjectVistel* project = ActiveDesignerProject();
  // No project gives false without a report entry; a failed generation further down does leave its
  // message in the report.
  if (project == nullptr) return false;
  const TExtMem& memory = project->Board().ExtMem;
  TResource resource({.ProjectFileName = project->ProjectFileName,
                      .FileSystem = memory.FileSystem,
                      .JpegToBmp = memory.JpegToBmp,
                      .Eve = IsEveProject()});
  for (const TFontEntry& font : FFonts)
    resource.Fonts.push_back({.Text = font.Text(), .Widget = nullptr, .Data = font.Lines});
  // The list is copied and then each item replaced by one with a resolved path, so FImages keeps
  // the paths as the design has them.
  resource.Images = FImages;
  for (int i = 0; i < FImages.Count(); ++i) {
    TImageInfo image = FImages.Items(i);
    image.Path = ResolvedPicturePath(image.Path, FProjectFolder);
    resource.Images.SetItems(i, std::move(image));
  }
  if (resource.GenerateResources(sourceLines, headerLines, stream)) return true;
  FReport.AddError(resource.ErrorMessage());
  return false;
}

std::optional<TStringList> TCodeGeneratorAbstract::GenerateResources() {
  TStringList source, header;
  std::string stream;
  // The project is tested first, so one without binary resources neither runs a generation nor
  // reports an error. The run uses FFonts and FImages as they stand and does not collect them.
  if (!UsesBinaryFile() || !WriteResources(source, header, stream)) return std::nullopt;
  return source;
}

// Repeats the whole run of GenerateResources and keeps the header lines, so both need the same
// FFonts and FImages to match each other.
std::optional<TStringList> TCodeGeneratorAbstract::GenerateResourcesHeader() {
  TStringList source, header;
  std::string stream;
  if (!UsesBinaryFile() || !WriteResources(source, header, stream)) return std::nullopt;
  return header;
}

// Collects fonts and images itself, so it does not depend on an earlier unit having done so. It
// does not ask whether the project uses binary resources; that is left to the caller.
std::optional<std::string> TCodeGeneratorAbstract::GenerateBinaryResources() {
  CollectFonts(FFonts);
  FImages.Clear();
  CollectImages(&FImages);
  TStringList source, header;
  std::string stream;
  if (!WriteResources(source, header, stream)) return std::nullopt;
  return stream;
}

}  // namespace vel::designer
