/*
 * Runs one source text through TPppParser with a fresh state, so that of the defined names only
 * those in Defines carry over between runs.
 */
#include "compiler/frontend/source/Preprocessor.h"

#include "compiler/frontend/source/PppState.h"
#include "platform/Text.h"

namespace vel {

void TPascalPreprocessor::AddDefine(std::string_view name) {
  std::string s = Trim(name);
  if (!s.empty() && Defines.IndexOf(s) < 0) Defines.Add(std::move(s));
}

void TPascalPreprocessor::Process(std::string_view input) {
  // A source defines a handful of names: the scopes start small and grow as they need.
  TSimplePppState state(16);
  state.SetOptions((ProcessIncludes ? poProcessIncludes : 0) |
                   (ProcessConditionals ? poProcessConditionals : 0) | (StripComments ? poStripComments : 0));
  state.PushScope();
  TPppParser parser{std::string(input), state};
  parser.BaseFolder = BaseFolder;
  parser.OnIncludeFile = OnIncludeFile;
  for (int i = 0; i < Defines.Count(); ++i) state.Define(Defines[i]);
  parser.IncludePaths = IncludePaths;
  parser.LastIncludeFolder = LastIncludeFolder;
  // Emptied first, because a throw in ParseAll skips the assignment and would leave the previous
  // run's output.
  ResultText.clear();
  ResultText = parser.ParseAll();
  state.PopScope();
}

}  // namespace vel
