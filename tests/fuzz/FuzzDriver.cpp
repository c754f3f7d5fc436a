// Runs one reader's harness over its corpus and over deterministic mutations of it:
//   readers_fuzz <harness> <corpus folder> <mutations> [first seed]
// Exit 0 when every input was read; a crash, hang or escaping exception fails the run.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

#include "ide/common/tests/RecordingDialogs.h"
#include "tests/fuzz/Harnesses.h"
#include "tests/fuzz/Mutator.h"

namespace {

namespace fs = std::filesystem;
using vel::fuzz::THarness;

const THarness* FindHarness(const std::string& name) {
  for (auto harnesses : {vel::fuzz::ProjectHarnesses(), vel::fuzz::DebuggerHarnesses(),
                         vel::fuzz::DesignerHarnesses(), vel::fuzz::ToolHarnesses()})
    for (const THarness& h : harnesses)
      if (name == h.Name) return &h;
  return nullptr;
}

std::vector<std::string> ReadCorpus(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> corpus;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return corpus;
}

// The bytes are read from a fresh folder each time: a reader may write beside its file. A message
// a reader shows is taken by recording dialogs: none waits for an answer.
bool ReadOnce(const THarness& harness, const fs::path& folder, const std::string& bytes,
              const std::string& what) {
  vel::ide::testing::TRecordingDialogs dialogs;
  const vel::ide::TDialogsScope shown(dialogs);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / (std::string("input") + harness.Extension)).string();
  std::ofstream(path, std::ios::binary) << bytes;
  try {
    harness.Read(path);
  } catch (const std::exception& e) {
    std::cerr << harness.Name << ": " << what << " let escape: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: readers_fuzz <harness> <corpus folder> <mutations> [first seed]\n";
    return 2;
  }
  const THarness* harness = FindHarness(argv[1]);
  if (!harness) {
    std::cerr << "no harness " << argv[1] << "\n";
    return 2;
  }
  const std::vector<std::string> corpus = ReadCorpus(argv[2]);
  if (corpus.empty()) {
    std::cerr << "empty corpus " << argv[2] << "\n";
    return 2;
  }
  const long mutations = std::strtol(argv[3], nullptr, 10);
  const unsigned long firstSeed = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
  std::string pattern = (fs::temp_directory_path() / "readers-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path scratch = fs::path(pattern) / "case";
  int failures = 0;
  for (std::size_t i = 0; i < corpus.size(); ++i)
    failures += !ReadOnce(*harness, scratch, corpus[i], "corpus file " + std::to_string(i));
  for (long n = 0; n < mutations; ++n) {
    const unsigned long seed = firstSeed + static_cast<unsigned long>(n);
    vel::fuzz::TMutator mutator(seed);
    const std::string bytes = mutator.Mutate(corpus[seed % corpus.size()], corpus);
    failures += !ReadOnce(*harness, scratch, bytes, "mutation " + std::to_string(seed));
  }
  fs::remove_all(pattern);
  std::cout << harness->Name << ": " << corpus.size() << " corpus files, " << mutations << " mutations, "
            << failures << " failures" << std::endl;
  return failures == 0 ? 0 : 1;
}
