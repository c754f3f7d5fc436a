// What the PIC layer stores for directives and specifiers, read back from the unit's library.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/tests/CompilerTestSupport.h"
#include "compiler/frontend/library/VlbReader.h"
#include "platform/IntObject.h"

namespace vel {
namespace {

using testing::TCompileRun;

// The first symbol with the name is returned, or null if there is none, so callers assert the
// result before reading its fields.
TSymbol* Named(const TSymbolList& symbols, const std::string& name) {
  for (TSymbol* s : symbols)
    if (s->Name == name) return s;
  return nullptr;
}

TEST(PicLibrary, DirectivesAndSpecifiersReachTheLibrary) {
  TCompileRun<> run("P16F877A");
  // This must be set before Compile, because the setting is read back below from the library
  // written during it.
  run.Compiler.ContextSavingOff = true;
  run.Compile(
      "program p;\nvar Level: byte; volatile;\nvar Port: byte; sfr;\nvar Fast: byte; rx;\n"
      "procedure Fixed; org $200;\nbegin\nend;\n"
      "procedure Handler; ics 3; ilevel 1;\nbegin\nend;\n"
      "procedure Moved;\nbegin\nend;\n"
      "begin\nSetOrg(Moved, $300);\nend.\n");
  EXPECT_EQ(run.CompileErrors(), "");
  ASSERT_TRUE(run.LibraryWritten()) << run.Report();

  // The loaded symbols belong to this vector, while the reader's list holds plain pointers to
  // them. It therefore has to be declared before the readers and outlive them.
  std::vector<std::unique_ptr<TSymbol>> owner;
  TVlbReader reader(owner);
  const std::string library = std::filesystem::path(run.SourcePath).replace_extension(".vlb").string();
  ASSERT_EQ(reader.LoadAll(library), 0);
  TSymbol* fixed = Named(reader.Symbols, "Fixed");
  TSymbol* handler = Named(reader.Symbols, "Handler");
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(handler, nullptr);
  // The address given by "org" is stored with the symbol itself, whereas the one given by SetOrg
  // is kept in the separate list of origins checked further down.
  EXPECT_EQ(fixed->Address, 0x200);
  EXPECT_EQ(handler->FuncPart->ContextSave, 3);
  EXPECT_EQ(handler->FuncPart->InterruptLevel, 1);
  ASSERT_NE(Named(reader.Symbols, "Level"), nullptr);
  EXPECT_TRUE(Named(reader.Symbols, "Level")->Volatile);
  ASSERT_NE(Named(reader.Symbols, "Fast"), nullptr);
  EXPECT_EQ(Named(reader.Symbols, "Fast")->MemorySpace, TMemorySpace::_msRx);

  // The linker's view: routines placed by SetOrg and the unit's settings.
  TVlbReader linkerView(owner);
  ASSERT_EQ(linkerView.LoadLibrary(library), 0);
  const int origin = linkerView.Origins.IndexOf("Moved");
  ASSERT_GE(origin, 0);
  // An origin is kept as a number in the object slot beside the routine's name, so it has to be
  // turned back into an integer.
  EXPECT_EQ(ObjectToInt(linkerView.Origins.Objects(origin)), 0x300);
  ASSERT_EQ(linkerView.ReadGeneralInfo(library), 0);
  EXPECT_TRUE(linkerView.ContextSavingOff);
  // The program was not built for the debugger, so the stored value is 0.
  EXPECT_EQ(linkerView.IcdValue, 0);
}

}  // namespace
}  // namespace vel
