/*
 * Prepares the driver's shared compiler for one source file, runs it, and turns the driver's
 * numbered messages into printed records. CompileFile resets the compiler, gives it the settings,
 * search paths and defines, then loads and compiles the source; the result is 0 or an error count.
 * Info, Error and Warning build a record on the heap and hand it over to a printer from
 * ConsoleMessages. The state lives in the driver: the compiler, settings and processor must exist
 * before CompileFile runs, and BuiltUnits and ErrorCount carry over from file to file.
 */
#include "compiler/driver/Builder.h"

#include <exception>
#include <stdexcept>

#include "compiler/core/CompilerMessages.h"
#include "compiler/driver/TallixDriver.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/project/Processor.h"
#include "compiler/frontend/project/Project.h"
#include "compiler/frontend/project/ProjectInfo.h"
#include "compiler/linker/P16P18Linker.h"
#include "compiler/pic/PascalCompilerPIC.h"
#include "platform/FileNames.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

namespace {

constexpr std::string_view ProductTitle = "Velloran";
constexpr std::string_view ProductVersion = "7.3.0";

// Used twice: as the index into CompilerErrorTexts and, added to CompilerErrorOffset, as the
// record's number.
constexpr int32_t InternalError = 21;  // the compiler's "Internal error" message

uint32_t TickCount() {
  return TTallixDriver::Ticks();
}

}  // namespace

void TPascalBaseBuilder::DefineBuildSymbols(TPascalCompilerPIC& compiler,
                                            const TProjectInfo& settings) const {
  // The clock is in MHz and the symbol needs whole Hz: 8 gives __FOSC_8000000__. Rounding rather
  // than truncating keeps a fraction such as 7.3728 from ending one Hz short when the product
  // falls just below the integer.
  const int64_t hz = Round(static_cast<long double>(settings.Clock) * 1000000);
  compiler.AddDefine("__FOSC_" + IntToStr(hz) + "__");
  const std::string title = StringReplaceAll(ProductTitle, " ", "_");
  compiler.AddDefine("__" + title + "__");
  // Removing the dots joins the version's parts without a separator, so 7.3.0 and 7.30 would give
  // the same symbol.
  compiler.AddDefine("__" + title + "_BUILD_" + StringReplaceAll(ProductVersion, ".", "") + "__");
}

Tbuilder::Tbuilder(TTallixDriver& driver) : Project(std::make_unique<TProject>()), FDriver(driver) {}

// Defined here because the header only forward-declares TProject, and unique_ptr needs the
// complete type to delete it.
Tbuilder::~Tbuilder() = default;

namespace {

// The number is stored without an offset; the short and long forms add the offset of the kind when
// they print. Column is not set here and keeps its default.
std::unique_ptr<TErrorStructure> MakeRecord(TDriverMessage number, int32_t line, std::string_view file,
                                            std::string_view arg1, std::string_view arg2, TMessageKind kind) {
  auto record = std::make_unique<TErrorStructure>();
  record->Number = static_cast<int32_t>(number);
  record->Line = line;
  record->FileName = file;
  record->Text = Format(DriverMessageText(number), {arg1, arg2});
  record->Kind = kind;
  return record;
}

// Number + 1, or 1 when the record could not be built or written.
int32_t PrintRecord(void (*print)(std::unique_ptr<TErrorStructure>), TDriverMessage number, int32_t line,
                    std::string_view file, std::string_view arg1, std::string_view arg2, TMessageKind kind) {
  try {
    // The printer takes ownership of the record. Building it is inside the try as well, so a
    // failure in formatting or in writing to the console ends in the same result 1.
    print(MakeRecord(number, line, file, arg1, arg2, kind));
    return static_cast<int32_t>(number) + 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// An exception that ended a compile, as the compiler's own "Internal error" record.
void ReportCompileException(const std::string& fileName, std::string_view what) {
  try {
    auto record = std::make_unique<TErrorStructure>();
    // PrintInfo adds no offset, so the full number has to be stored here. The kind is still Error,
    // which makes ErrorRecordPrinted true although the line itself does not show the kind.
    record->Number = CompilerErrorOffset + InternalError;
    record->Kind = TMessageKind::Error;
    record->FileName = ExtractFileName(fileName);
    record->Text = Format(CompilerErrorTexts[static_cast<std::size_t>(InternalError)], {what});
    PrintInfo(std::move(record));
  } catch (const std::exception&) {
  }
}

}  // namespace

int32_t Tbuilder::Info(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1,
                       std::string_view arg2) {
  // The information form does not show the kind; Information keeps these records apart from errors.
  return PrintRecord(PrintInfo, number, line, file, arg1, arg2, TMessageKind::Information);
}

int32_t Tbuilder::Error(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1,
                        std::string_view arg2) {
  // The count goes up before the test, so the 99th error is the last one printed; later ones are
  // still counted.
  if (++FDriver.ErrorCount >= 100) return 0;
  return PrintRecord(ShortForm ? PrintShort : PrintLong, number, line, file, arg1, arg2, TMessageKind::Error);
}

int32_t Tbuilder::Warning(TDriverMessage number, int32_t line, std::string_view file, std::string_view arg1,
                          std::string_view arg2) {
  return PrintRecord(ShortForm ? PrintShort : PrintLong, number, line, file, arg1, arg2,
                     TMessageKind::Warning);
}

void Tbuilder::AddDefines(TPascalCompilerPIC& compiler) const {
  const TProjectInfo& settings = *FDriver.Settings;
  compiler.AddDefine(settings.DeviceName);
  compiler.AddDefine(Copy(settings.DeviceName, 1, 3));
  if (settings.IcdBuild != 0) compiler.AddDefine("PINDREL");
  DefineBuildSymbols(compiler, settings);
  for (int i = 0; i < settings.DefineFiles.Count(); ++i) {
    // A define file that is not found or cannot be read is passed over without a message. In one
    // that loads, each line becomes one define.
    const std::string path = settings.FindInSearchPaths(settings.DefineFiles[i]);
    TStringList lines;
    if (path.empty() || !lines.LoadFromFile(path)) continue;
    for (int k = 0; k < lines.Count(); ++k) compiler.AddDefine(lines[k]);
  }
}

int32_t Tbuilder::CompileFile(const std::string& fileName, bool asUnit) {
  if (!FileExists(fileName)) {
    Error(TDriverMessage::FileNotFound, 0, " ", fileName);
    return 1;
  }
  // A unit is built once a run: a library built earlier in it is current whatever -R or -RA ask.
  const std::string key = ChangeFileExt(ResolvePathCase(fileName), "");
  // The key has no extension, so a source and the library of the same path and name share one
  // entry. It is added only after a compile without errors, so a failed unit can be tried again.
  if (asUnit && FDriver.BuiltUnits.IndexOf(key) >= 0) return 0;
  const uint32_t start = TickCount();
  Info(TDriverMessage::CompilationStarted, 0, fileName, IntToStr(start));
  try {
    TPascalCompilerPIC& compiler = *FDriver.Compiler;
    TProjectInfo& settings = *FDriver.Settings;
    if (FDriver.Processor->Rebuild) FDriver.Linker->FSkipIcdCheck = true;
    TStringList lines;
    if (!lines.LoadFromFile(ResolvePathCase(fileName)))
      throw std::runtime_error("Cannot open file " + fileName);
    // One compiler object serves the whole run, so it is reset before this file's settings go in.
    compiler.Reset();
    if (SameText(ExtractBareFileName(fileName), settings.DeviceName)) compiler.DefinitionUnit = true;
    compiler.SetProjectInfo(&settings);
    compiler.SetOptimizationLevel(FDriver.OptimizationLevel);
    compiler.SetOutputOptions(FDriver.OutputBits);
    // The optimiser keeps the short form; the compiler's own records go out in the information form.
    compiler.SetOnMessage(PrintShort);
    compiler.OnMessage = PrintInfo;
    compiler.SearchPaths = settings.SearchPaths;
    compiler.LastIncludeFolder = settings.ProgramFolder;
    compiler.SetFileName(fileName);
    compiler.ErrorCount = 0;
    compiler.SetMcuName(settings.DeviceName);
    compiler.SetProcessor(FDriver.Processor.get());
    compiler.IcdBuild = FDriver.McuInfo->GetIcdBuild();
    AddDefines(compiler);
    compiler.LoadSource(lines.Text(), true);
    compiler.Clock = settings.Clock;
    compiler.Compile(asUnit);
    const int32_t errors = compiler.GetErrorCount();
    // The compiler has reported these errors itself; they are returned to the caller and not added
    // to the driver's ErrorCount.
    if (errors > 0) return errors;
    if (asUnit) FDriver.BuiltUnits.Add(key);
    Info(TDriverMessage::CompiledSuccessfully, 0, fileName, IntToStr(TickCount() - start));
    return 0;
  } catch (const std::exception& e) {
    ReportCompileException(fileName, e.what());
    return 1;
  }
}

}  // namespace vel
