// TProjectVistel: a project whose display part is designed in the designer. It adds the board,
// the names of the generated sources, the designer file's text and the project information block
// at the end of that file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/frontend/project/Project.h"
#include "platform/StringList.h"

namespace vel::designer {

class TBoard;

// The kind of a generated file.
enum class TEditorType : uint8_t {
  _etAny,
  _etMain,
  _etDriver,
  _etEvents,
  _etObjects,
  _etResources,
  _etResourceHeader,
  _etVistel,
  _etTypes,
};
inline constexpr std::array<std::string_view, 9> EditorTypeNames{
    "_etAny",       "_etMain",           "_etDriver", "_etEvents", "_etObjects",
    "_etResources", "_etResourceHeader", "_etVistel", "_etTypes",
};

class TProjectVistel final : public TProject {
 public:
  // Reads both controller catalogues for its board.
  TProjectVistel();
  ~TProjectVistel() override;

  // The project file name, then the designer file name, the base name and the generated names.
  void SetFileName(std::string_view name) override;
  // The project file with its "Vistel" section, then the designer file with a new information
  // block, each written through a temporary file. A failed write is reported and gives false.
  bool SaveToFile(std::string_view name) override;

  // Removes the information block from the lines and appends a new one.
  void WriteProjectInfo(TStringList& lines) const;
  // Reads a designer file into DesignerText and the project and board fields from its
  // information block; false when the file cannot be read.
  bool LoadVistelFile(std::string_view fileName);
  // The kind of a generated file by the "Vistel" section of the project's file: 0 (_etAny) for an
  // empty name or no match, -1 for the designer file ("File").
  static int32_t GetEditorType(const TProject& project, std::string_view fileName);
  // Resources come from a binary file rather than from code.
  bool UsesBinaryResources() const;
  // The binary resource file: the project file's name up to its first full stop, cut to 8
  // characters, with ".RES", in the project file's folder.
  static std::string ResourceFileName(std::string_view projectFileName);
  void SetDesignModified(bool flag) { DesignModified = flag; }

  TBoard& Board() const { return *FBoard; }

  TStringList DesignerText;  // the screens' text, the two screen lines and the information block
  std::string DesignerFileName;
  std::string DesignerFolder;  // with its trailing "/"; set when the designer file is read
  std::string BaseName;        // the project file name without folder and extension
  std::string MainFile, DriverFile, EventsFile, ObjectsFile, ResourcesFile, TypesFile;
  std::string CompilerTitle;  // the product title of the environment that wrote the block
  bool TouchPanelEnabled = true;
  bool OnePixelSpaceWidth = false;
  bool ExternalResources = false;  // the resource collection lives in a file of its own
  bool DesignModified = false;     // the design changed since its code was last generated
  // The designer file's screens could not be read: saving asks before it replaces the file.
  bool DesignUnreadable = false;
  std::function<bool(const std::string& fileName)> ConfirmReplaceUnreadableDesign;

 private:
  void ReadControllers(const TStringList& values);
  void ReadFlags(const TStringList& values);
  void ReadCodeSections();

  std::unique_ptr<TBoard> FBoard;
};

}  // namespace vel::designer
