// TCodeGeneratorAbstract: the base of the code generators that the editor model drives. A
// generator reads the design's screens and returns each generated unit as a new list of lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vel::designer {

class TQnScreen;
class TatDiagram;

// The output languages of the generators; this environment sets _lngPascal.
enum class TLanguage : uint8_t { _lngUnknown, _lngC, _lngPascal, _lngBasic };

class TCodeGeneratorAbstract {
 public:
  TCodeGeneratorAbstract() = default;
  TCodeGeneratorAbstract(const TCodeGeneratorAbstract&) = delete;
  TCodeGeneratorAbstract& operator=(const TCodeGeneratorAbstract&) = delete;
  virtual ~TCodeGeneratorAbstract();

  // Keeps the project's folder and its bare name, the prefix of every generated name.
  virtual void SetProjectFile(const std::string& projectFile);

  virtual TStringList GenerateTypes() = 0;
  // The events text with, before its line "end.", for each name an empty line,
  // "procedure <name>();", "  begin" and "  end;".
  virtual TStringList GenerateHandlerStubs(const TStringList& eventsText,
                                           const std::vector<std::string>& names);
  virtual TStringList GenerateObjects() = 0;
  virtual TStringList GenerateDriver() = 0;
  // The events unit keeping the user's code of the given text.
  virtual TStringList GenerateEventsCode(const TStringList& eventsText) = 0;
  virtual TStringList GenerateMain() = 0;
  // None when the open project has no designer part.
  virtual std::optional<TStringList> GenerateResources() = 0;
  virtual std::optional<TStringList> GenerateResourcesHeader() = 0;
  // The bytes of the binary resource file (fonts and pictures); none when they cannot be made.
  virtual std::optional<std::string> GenerateBinaryResources() = 0;

  // Borrowed: the display model owns the screens.
  virtual void SetScreens(std::vector<TQnScreen*> screens) { FScreens = std::move(screens); }
  virtual void SetEventHandlerNames(std::vector<std::string> names) { FHandlerNames = std::move(names); }
  // Fills the sets of widget types the screens use.
  virtual void FillUsedObjectTypes() = 0;
  // The compiler libraries the generated code needs: sorted, without duplicates, compared
  // without regard to case.
  virtual TStringList GetRequiredLibraries() = 0;

  // The binary resource file's name without folder, as the generated code opens it.
  const std::string& ResourceFileName() const { return FResourceFileName; }
  void SetResourceFileName(std::string name) { FResourceFileName = std::move(name); }
  // The resource collection's diagram (borrowed; nullptr without one).
  TatDiagram* ResourceCollection() const { return FResourceCollection; }
  void SetResourceCollection(TatDiagram* diagram) { FResourceCollection = diagram; }

  const std::string& ProjectFolder() const { return FProjectFolder; }
  const std::string& ProjectName() const { return FProjectName; }
  const std::vector<TQnScreen*>& Screens() const { return FScreens; }
  const std::vector<std::string>& EventHandlerNames() const { return FHandlerNames; }

 private:
  std::string FProjectFolder;  // with its trailing "/"
  std::string FProjectName;    // without folder and extension
  std::string FResourceFileName;
  TatDiagram* FResourceCollection = nullptr;  // not owned
  std::vector<TQnScreen*> FScreens;           // not owned
  std::vector<std::string> FHandlerNames;
};

}  // namespace vel::designer
