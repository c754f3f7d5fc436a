// Deterministic random damage to valid library and debug files: every load must end with 0 or 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include "compiler/frontend/library/VLBFile.h"
#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/library/tests/VlbSamples.h"
#include "platform/Text.h"

namespace vel {
namespace {

// The load modes tried on each damaged file; a mode missing from this list is not covered.
constexpr TVlbLoadMode kModes[] = {TVlbLoadMode::All,      TVlbLoadMode::Code,  TVlbLoadMode::ConstValues,
                                   TVlbLoadMode::Symbols,  TVlbLoadMode::Debug, TVlbLoadMode::GeneralInfo,
                                   TVlbLoadMode::UnitNames};

// One damage of a few kinds: flipped bytes, a header field overwritten, bytes cut, inserted or removed.
std::string Mutate(std::string s, std::mt19937& rng) {
  // Gives an index from 0 to n - 1, and 0 for n = 0. A seed repeats a run with the same standard
  // library; another library may map the generator's numbers to a range in its own way.
  auto pick = [&](std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    switch (pick(6)) {
      // An earlier edit may have emptied the string, hence the checks before an index into it is
      // picked.
      case 0:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng());
        break;
      case 1:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
        break;
      case 2:  // a section end or the version
        // The six fields start at 3, 7, 11, 15, 19 and 23 and need the whole 27-byte header. About
        // half of the values are random; the others lie inside or just past the file's size, so
        // they have a chance to pass the first checks and reach the record parsing.
        if (s.size() >= 27) {
          const std::size_t at = 3 + 4 * pick(6);
          const uint32_t v =
              pick(2) ? static_cast<uint32_t>(rng()) : static_cast<uint32_t>(pick(s.size() + 8));
          for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
        }
        break;
      case 3:
        // The new length is between 0 and the present one, so this cuts and does not grow the
        // string.
        s.resize(pick(s.size() + 1));
        break;
      case 4:
        s.insert(pick(s.size() + 1), std::string(1 + pick(8), static_cast<char>(rng())));
        break;
      default:
        if (!s.empty()) s.erase(pick(s.size()), 1 + pick(8));
        break;
    }
  }
  return s;
}

// The result may well be 0, since some damage leaves a file that still loads; a crash is the
// failure looked for. Odd rounds damage the library, even ones the debug file.
TEST(VlbLoaderFuzz, DamagedFilesNeverCrashTheLoader) {
  std::string library, debug;
  ASSERT_TRUE(testing::SampleLibraryModel().BuildLibraryImage(library));
  ASSERT_TRUE(testing::SampleDebugModel().BuildDebugImage(debug));
  std::mt19937 rng(20261214);
  for (int i = 0; i < 40000; ++i) {
    const std::string data = Mutate(i % 2 ? library : debug, rng);
    for (TVlbLoadMode mode : kModes) {
      TVLBFile f;
      const int result = f.LoadFromBuffer(data, mode);
      ASSERT_TRUE(result == 0 || result == 1);
    }
  }
}

TEST(VlbLoaderFuzz, DamagedLibrariesNeverCrashTheReader) {
  const std::string library = testing::WrittenLibraryImage();
  {
    // The undamaged image reads without mismatches.
    TSymbolOwnerList owner;
    TVlbReader reader(owner);
    const auto path =
        (std::filesystem::temp_directory_path() / ("vel_fuzz_clean_" + std::to_string(::getpid()) + ".vlb"))
            .string();
    ASSERT_TRUE(WriteFileBytes(path, library));
    ASSERT_EQ(reader.LoadAll(path), 0);
    EXPECT_EQ(reader.MismatchCount, 0);
    EXPECT_GE(reader.Symbols.size(), 12u);
    std::filesystem::remove(path);
  }
  std::string debug;
  ASSERT_TRUE(testing::SampleDebugModel().BuildDebugImage(debug));
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_fuzz_" + std::to_string(::getpid()) + ".vlb")).string();
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    const bool isDebug = i % 4 == 3;
    // The stream is a temporary that closes at the end of this statement, so the file is written
    // out before the readers open it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Mutate(isDebug ? debug : library, rng);
    TSymbolOwnerList owner;
    TVlbReader reader(owner);
    TStringList dataNames, typeNames, routineNames;
    reader.SetNameLists(&dataNames, &typeNames, &routineNames);
    // The loads in the braces run from left to right on one reader, so each also starts from what
    // a failed load before it left behind.
    for (int result : {reader.LoadAll(path), reader.LoadLibrary(path), reader.LoadSymbols(path, true),
                       reader.LoadDebugFile(path), reader.ReadGeneralInfo(path)})
      ASSERT_TRUE(result == 0 || result == 1);
    // Deferred symbols of a damaged library are made like the others.
    TVlbDataNames lateData;
    TVlbReader late(owner);
    late.BuildHints = false;
    late.SetNameLists(&lateData, &typeNames, &routineNames);
    const int lateResult = late.LoadSymbols(path, true);
    ASSERT_TRUE(lateResult == 0 || lateResult == 1);
    // Asking for an entry is what makes its deferred symbol, so damage in those records is met
    // here and not in LoadSymbols.
    for (int d = 0; d < lateData.Count(); ++d) ASSERT_NE(lateData.Symbol(d), nullptr);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vel
