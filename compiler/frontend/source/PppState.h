// Symbol scopes and option bits of the preprocessor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel {

struct EPppState : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Option bits of the preprocessor state.
inline constexpr uint8_t poProcessIncludes = 1;
inline constexpr uint8_t poProcessConditionals = 2;  // also define and undef
inline constexpr uint8_t poStripComments = 4;

class TPppState {
 public:
  virtual ~TPppState() = default;
  virtual uint8_t GetOptions() const = 0;
  virtual void PushScope() = 0;
  virtual void PopScope() = 0;
  virtual bool IsDefined(std::string_view name) const = 0;
  virtual void Define(std::string_view name) = 0;
  virtual void Undefine(std::string_view name) = 0;
};

// Hash and equality on ASCII-folded names.
struct TTextHash {
  std::size_t operator()(std::string_view s) const;
};
struct TTextEqual {
  bool operator()(std::string_view a, std::string_view b) const;
};

class TSimplePppState final : public TPppState {
 public:
  explicit TSimplePppState(std::size_t bucketCount);

  uint8_t GetOptions() const override { return FOptions; }
  void PushScope() override;
  void PopScope() override;
  bool IsDefined(std::string_view name) const override;
  void Define(std::string_view name) override;
  void Undefine(std::string_view name) override;

  void SetOptions(uint8_t options) { FOptions = options; }
  // Name -> 1 defined, 0 explicitly undefined (hides lower scopes).
  using TScope = std::unordered_map<std::string, int32_t, TTextHash, TTextEqual>;
  TScope& TopScope() { return FScopes.back(); }

 private:
  std::vector<TScope> FScopes;  // never empty
  uint8_t FOptions = 0;
  std::size_t FBucketCount = 0;
};

}  // namespace vel
