// The driver object: the driver's message reporting and the compile step of one source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/driver/ConsoleMessages.h"

namespace vel {

class TPascalCompilerPIC;
class TProject;
class TProjectInfo;
class TTallixDriver;

class TPascalBaseBuilder {
 public:
  // "__FOSC_<Hz>__", "__Velloran__" and "__Velloran_BUILD_730__".
  void DefineBuildSymbols(TPascalCompilerPIC& compiler, const TProjectInfo& settings) const;
};

class Tbuilder : public TPascalBaseBuilder {
 public:
  explicit Tbuilder(TTallixDriver& driver);
  ~Tbuilder();

  std::unique_ptr<TProject> Project;  // read by option -PF only
  bool ShortForm = false;             // option -MSF: driver errors and warnings in the short form

  // Each returns number + 1, or 1 when the record could not be built or written.
  int32_t Info(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1 = {},
               std::string_view arg2 = {});
  // Counts the error; from the 100th on nothing is printed and the result is 0.
  int32_t Error(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1 = {},
                std::string_view arg2 = {});
  int32_t Warning(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1 = {},
                  std::string_view arg2 = {});

  // Compiles the main program, the MCU's definition unit or a library; 0 = success.
  int32_t CompileFile(const std::string& fileName, bool asUnit);

 private:
  void AddDefines(TPascalCompilerPIC& compiler) const;

  TTallixDriver& FDriver;
};

}  // namespace vel
