/*
 * Plans where the static pictures and fonts of each screen go in graphics RAM and how many bytes
 * they take. PlanScreen starts every screen at address 0, lays out the pictures first and the
 * fonts behind them, then stores the end in the diagram and reports an error if it exceeds the
 * controller's capacity. The block list is shared by all screens, while the pointers and the lists
 * of placed names belong to the screen being planned. The Find methods search the blocks, so they
 * return results only for screens already planned.
 */
#include "designer/codegen_ft800/GramPlan.h"

#include <algorithm>
#include <optional>

#include "designer/canvas/DiagramControl.h"
#include "designer/codegen/DesignResources.h"
#include "designer/codegen/Pictures.h"
#include "designer/hardware/ControllerNames.h"
#include "designer/properties/ImageProperties.h"
#include "designer/properties/TextProperty.h"
#include "designer/resources/BmpImage.h"
#include "designer/resources/ImageUtils.h"
#include "designer/screens/QnDiagram.h"
#include "designer/screens/QnScreen.h"
#include "platform/Text.h"

namespace vel::designer {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&name](const std::string& n) { return SameText(n, name); });
}

// N of the converted font's declaration "const <name> : array[N] of byte = (".
uint32_t ConvertedFontSize(const TFontEntry& entry) {
  if (entry.Lines.empty()) return 0;
  const std::string& declaration = entry.Lines.front();
  const std::size_t open = declaration.find("array[");
  // A declaration without "array[", like an entry without lines, counts as 0 bytes. Otherwise the
  // 6 characters of "array[" are skipped and strtoul stops at the bracket: "array[1234] of byte"
  // gives 1234.
  if (open == std::string::npos) return 0;
  return static_cast<uint32_t>(std::strtoul(declaration.c_str() + open + 6, nullptr, 10));
}

// The bytes a row of the bitmap takes in graphics RAM: rows end on a whole byte, pictures of
// more than 8 bits and paletted ones with colours are written in 16-bit colour, which FT812 and
// FT813 boards reserve 3 bytes a pixel for above 16 bits.
uint32_t RowBytes(uint32_t width, const std::optional<TBmpImage>& bitmap, bool ft812) {
  // A picture that could not be read is counted at one byte a pixel.
  if (!bitmap) return width;
  int bits = bitmap->BitsPerPixel();
  if (bits <= 8 && ReadPaletteColors(*bitmap, nullptr)) bits = 16;
  switch (bits) {
    case 1:
      // Rounded up to whole bytes: 10 pixels of 1 bit take (10+7)/8 = 2 bytes, and 5 pixels of 4
      // bits take 3.
      return (width + 7) / 8;
    case 4:
      return (width + 1) / 2;
    case 8:
      return width;
    case 15:
    case 16:
      return width * 2;
    default:
      return width * (ft812 ? 3 : 2);
  }
}

}  // namespace

TGRamTarget GRamTargetOf(const std::string& controllerName) {
  // The FT800 and FT801 get 262144 bytes; every other name, known or not, gets 1048576.
  return {.Controller = controllerName,
          .Ft812 = IsFT812Or813Name(controllerName),
          .Capacity = IsFT800Or801Name(controllerName) ? 256u * 1024 : 1024u * 1024};
}

TFT800GRamInfoList::TFT800GRamInfoList(const std::vector<TFontEntry>& fonts, TGRamTarget target,
                                       const std::string& projectFolder, TGenerationReport& report)
    : FFonts(fonts), FTarget(std::move(target)), FProjectFolder(projectFolder), FReport(report) {}

// The order of the steps is the layout: pictures, then fonts of static kinds, then those of
// dynamic kinds, which get a handle but no address here. A null screen only resets the running
// state.
void TFT800GRamInfoList::PlanScreen(const TQnScreen* screen, TObjTypesSet types) {
  FHighestEnd = 0;
  FPicturePointer = 0;
  FPlacedPictures.clear();
  FPlacedFonts.clear();
  if (screen == nullptr) return;
  TQnDiagram& diagram = *screen->QnDiagram();
  // A screen planned again (a second generation by one generator) gets new blocks.
  std::erase_if(FBlocks, [&diagram](const auto& block) { return block->Screen == &diagram; });
  for (int32_t i = 0; i < diagram.ObjectCount(); ++i)
    if (GetObjType(*diagram.Object(i)) == TObjTypes::_otStaticImage) AddImage(*diagram.Object(i), diagram);
  // Fonts start where the pictures end, so all images must have been added by now.
  FFontPointer = FPicturePointer;
  PlaceFonts(diagram, types, true);
  PlaceFonts(diagram, types, false);
  diagram.StaticResourceSize = static_cast<int32_t>(FHighestEnd);
  // The error does not undo the plan; the blocks and StaticResourceSize remain as computed.
  if (FHighestEnd > FTarget.Capacity)
    FReport.AddError("The static pictures and fonts of screen " + screen->GetName() + " need " +
                         std::to_string(FHighestEnd) + " bytes of graphics RAM; the " + FTarget.Controller +
                         " has " + std::to_string(FTarget.Capacity),
                     screen->GetName());
}

// The text objects with a font of their own, kinds in ascending order, each kind's objects in the
// diagram's order.
void TFT800GRamInfoList::PlaceFonts(const TQnDiagram& diagram, TObjTypesSet types, bool staticKinds) {
  for (int32_t value = 0; value < ObjTypeCount; ++value) {
    const auto type = static_cast<TObjTypes>(value);
    if (!types.Contains(type) || InStaticObjTypeSet(type) != staticKinds) continue;
    for (int32_t i = 0; i < diagram.ObjectCount(); ++i) {
      TDiagramControl& object = *diagram.Object(i);
      auto* text = dynamic_cast<IQnTextProperty*>(&object);
      // Objects without text, and those that use a system font, take no font block.
      if (text != nullptr && !text->GetSystemFont() && GetObjType(object) == type) AddFont(object, diagram);
    }
  }
}

void TFT800GRamInfoList::AddImage(TDiagramControl& object, const TQnDiagram& screen) {
  auto block = std::make_unique<TFT800GRamInfoItem>();
  block->Obj = &object;
  block->Screen = &screen;
  block->Size = GetPictureBlockSize(object);
  auto* picture = dynamic_cast<IQnImageProperties*>(&object);
  const std::string path = picture != nullptr ? picture->GetPicturePath() : std::string();
  // A picture met again on the same screen shares the first one's address and leaves the pointer
  // alone. The lookup relies on the first block being stored already, which is why the path is
  // recorded in the same call that adds its block.
  if (Contains(FPlacedPictures, path)) {
    block->Address = FindPictureBlock(path, &screen)->Address;
  } else {
    FPlacedPictures.push_back(path);
    // Blocks start on a multiple of 4: after a block ending at 62 the next starts at 64, and the 2
    // bytes between stay unused.
    block->Address = AlignUp(FPicturePointer, 4);
    FPicturePointer = block->Address + block->Size;
  }
  FHighestEnd = std::max(FHighestEnd, block->Address + block->Size);
  FBlocks.push_back(std::move(block));
}

void TFT800GRamInfoList::AddFont(TDiagramControl& object, const TQnDiagram& screen) {
  auto block = std::make_unique<TFontFT800GRamInfoItem>();
  block->Obj = &object;
  block->Screen = &screen;
  block->Size = GetFontBlockSize(object);
  const std::string identifier = GetFontIdentifier(object);
  const bool placed = Contains(FPlacedFonts, identifier);
  if (!placed) FPlacedFonts.push_back(identifier);
  // A dynamic object's font is placed by the driver after DynResStart. The static kinds are
  // planned first, so a font met again has its address already.
  if (InStaticObjTypeSet(GetObjType(object))) {
    if (placed) {
      block->Address = FindFontBlock(identifier, &screen)->Address;
    } else {
      block->Address = AlignUp(FFontPointer, 4);
      FFontPointer = block->Address + block->Size;
    }
    FHighestEnd = std::max(FHighestEnd, block->Address + block->Size);
  }
  // The handle is the font's place in the order of first use, counted from 1, so objects with the
  // same font share it. Dynamic fonts count as well. The first 14 fonts get 1 to 14, and any later
  // one gets 0.
  const auto at = std::find_if(FPlacedFonts.begin(), FPlacedFonts.end(),
                               [&identifier](const std::string& n) { return SameText(n, identifier); });
  const auto handle = static_cast<uint32_t>(at - FPlacedFonts.begin()) + 1;
  block->FontHandle = handle > 14 ? 0 : handle;
  FBlocks.push_back(std::move(block));
}

// The list owns the block, so the pointer must not be kept across a new PlanScreen for the same
// screen, which erases it. An object that was not planned gives null.
const TFT800GRamInfoItem* TFT800GRamInfoList::FindByObject(const TDiagramControl* object) const {
  for (const auto& block : FBlocks)
    if (block->Obj == object) return block.get();
  return nullptr;
}

const TFontFT800GRamInfoItem* TFT800GRamInfoList::FindFontByObject(const TDiagramControl* object) const {
  return dynamic_cast<const TFontFT800GRamInfoItem*>(FindByObject(object));
}

// The screen has to match as well as the path, because the same picture may have another address
// on each screen.
const TFT800GRamInfoItem* TFT800GRamInfoList::FindPictureBlock(const std::string& path,
                                                               const TQnDiagram* screen) const {
  for (const auto& block : FBlocks) {
    auto* picture = dynamic_cast<IQnImageProperties*>(block->Obj);
    if (picture != nullptr && block->Screen == screen && SameText(picture->GetPicturePath(), path))
      return block.get();
  }
  return nullptr;
}

const TFontFT800GRamInfoItem* TFT800GRamInfoList::FindFontBlock(const std::string& identifier,
                                                                const TQnDiagram* screen) const {
  for (const auto& block : FBlocks) {
    auto* font = dynamic_cast<const TFontFT800GRamInfoItem*>(block.get());
    if (font != nullptr && block->Screen == screen && SameText(GetFontIdentifier(*block->Obj), identifier))
      return font;
  }
  return nullptr;
}

// The first font entry with the same font specification decides. An object without text, or a font
// not in the list, gives an empty identifier, which GetFontBlockSize turns into size 0.
std::string TFT800GRamInfoList::GetFontIdentifier(TDiagramControl& object) const {
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  if (text == nullptr) return {};
  const TFontSpec font = WidgetFontSpec(*text);
  const auto found = std::find_if(FFonts.begin(), FFonts.end(),
                                  [&font](const TFontEntry& e) { return SameFontSpec(e.Font, font); });
  return found == FFonts.end() ? std::string() : found->Identifier;
}

uint32_t TFT800GRamInfoList::GetFontBlockSize(TDiagramControl& object) const {
  if (dynamic_cast<IQnTextProperty*>(&object) == nullptr) return 0;
  const std::string identifier = GetFontIdentifier(object);
  if (identifier.empty()) return 0;
  uint32_t size = 0;
  // Several entries may share an identifier; the largest of them is reserved.
  for (const TFontEntry& entry : FFonts)
    if (SameText(entry.Identifier, identifier)) size = std::max(size, ConvertedFontSize(entry));
  return size;
}

uint32_t TFT800GRamInfoList::GetPictureBlockSize(TDiagramControl& object) const {
  auto* picture = dynamic_cast<IQnImageProperties*>(&object);
  if (picture == nullptr) return 0;
  const std::string path = picture->GetPicturePath();
  // For other pictures the displayed size counts, at 2 bytes a pixel: 100 by 50 takes 10000 bytes.
  // A BMP is counted by its original size and its own bit depth.
  if (UpperExtension(path) != ".BMP")
    // The co-processor decodes other pictures into 16-bit colour.
    return static_cast<uint32_t>(picture->GetPictureWidth()) *
           static_cast<uint32_t>(picture->GetPictureHeight()) * 2;
  std::string bytes;
  std::optional<TBmpImage> bitmap;
  if (ReadPictureBytes(ResolvedPicturePath(path, FProjectFolder), bytes)) bitmap = TBmpImage::Parse(bytes);
  // Negative sizes become 0 before the conversion to unsigned, where they would turn into huge
  // numbers.
  const auto width = static_cast<uint32_t>(std::max(picture->GetOriginalWidth(), 0));
  const auto height = static_cast<uint32_t>(std::max(picture->GetOriginalHeight(), 0));
  return RowBytes(width, bitmap, FTarget.Ft812) * height;
}

// Maps a font name and size to the handle of a font in the controller's ROM. Whatever has no exact
// match, including an object without text, falls back to 16.
int32_t GetRomFontHandle(TDiagramControl& object) {
  auto* text = dynamic_cast<IQnTextProperty*>(&object);
  if (text == nullptr) return 16;
  const std::string name = text->GetFontName();
  const int32_t size = text->GetFontSize();
  if (name == "Nouveau IBM") {
    const bool fromZero = text->GetStartChar() == 0;
    if (size == 10) return fromZero ? 16 : 17;
    if (size == 12) return fromZero ? 18 : 19;
    return 16;
  }
  const int32_t first = name == "Helvetica" ? 20 : name == "Roboto" ? 26 : 0;
  if (first == 0) return 16;
  // The place of the size in this table is added to the family's first handle, so the order must
  // not change: Helvetica 14 gives 20+3 = 23 and Roboto 24 gives 26+5 = 31.
  constexpr int32_t Sizes[] = {8, 10, 12, 14, 18, 24};
  const auto found = std::find(std::begin(Sizes), std::end(Sizes), size);
  return found == std::end(Sizes) ? 16 : first + static_cast<int32_t>(found - std::begin(Sizes));
}

}  // namespace vel::designer
