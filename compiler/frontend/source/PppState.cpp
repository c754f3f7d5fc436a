/*
 * Keeps the defined names in a stack of case-insensitive maps, where Define and Undefine change
 * the top scope and lookup runs from the top down.
 */
#include "compiler/frontend/source/PppState.h"

#include "platform/Text.h"

namespace vel {

std::size_t TTextHash::operator()(std::string_view s) const {
  std::size_t h = 14695981039346656037ull;  // FNV-1a over the upper-case bytes
  for (char c : s) h = (h ^ static_cast<unsigned char>(UpCase(c))) * 1099511628211ull;
  return h;
}

bool TTextEqual::operator()(std::string_view a, std::string_view b) const {
  return SameText(a, b);
}

TSimplePppState::TSimplePppState(std::size_t bucketCount) : FBucketCount(bucketCount) {
  FScopes.emplace_back(FBucketCount);
}

void TSimplePppState::PushScope() {
  FScopes.emplace_back(FBucketCount);
}

void TSimplePppState::PopScope() {
  // The bottom scope made by the constructor stays, so TopScope always has one to return.
  if (FScopes.size() <= 1) throw EPppState("Internal error: PPP State stack underflow");
  FScopes.pop_back();
}

bool TSimplePppState::IsDefined(std::string_view name) const {
  const std::string key(name);
  // The innermost scope holding the name decides: a 0 there answers false even if a lower scope
  // holds 1.
  for (auto it = FScopes.rbegin(); it != FScopes.rend(); ++it) {
    auto found = it->find(key);
    if (found != it->end()) return found->second == 1;
  }
  return false;
}

void TSimplePppState::Define(std::string_view name) {
  TopScope()[std::string(name)] = 1;
}

void TSimplePppState::Undefine(std::string_view name) {
  TScope& top = TopScope();
  auto found = top.find(std::string(name));
  if (found != top.end())
    top.erase(found);
  else
    top.emplace(std::string(name), 0);
}

}  // namespace vel
