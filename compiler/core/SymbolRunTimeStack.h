// A stack of symbols: the compiler's expected-type stack.
#pragma once

#include <vector>

namespace vel {

class TSymbol;

class TSymbolRunTimeStack {
 public:
  void Push(TSymbol* symbol) { FItems.push_back(symbol); }
  // nullptr when empty.
  TSymbol* Peek() const { return FItems.empty() ? nullptr : FItems.back(); }
  TSymbol* Pop() {
    if (FItems.empty()) return nullptr;
    TSymbol* top = FItems.back();
    FItems.pop_back();
    return top;
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TSymbol*> FItems;  // not owned
};

}  // namespace vel
