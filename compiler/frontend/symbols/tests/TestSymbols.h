// Test utility: owns the symbols of one test, as a compiler's symbol owner list does.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel::testing {

struct TTestSymbols {
  std::vector<std::unique_ptr<TSymbol>> All;

  TSymbol* New(TSymbolTypeKind typeKind = TSymbolTypeKind::_tkNone, TSymbolKind kind = TSymbolKind::_skNone,
               std::string name = {}) {
    All.push_back(std::make_unique<TSymbol>());
    TSymbol* s = All.back().get();
    s->SetTypeKind(typeKind);
    s->SetKind(kind);
    s->Name = std::move(name);
    return s;
  }
  // A pointer to `target`.
  TSymbol* Pointer(TSymbol* target, TSymbolKind kind = TSymbolKind::_skVariable, std::string name = {}) {
    TSymbol* p = New(TSymbolTypeKind::_tkPointer, kind, std::move(name));
    p->IsPointer = true;
    p->TypeLink = target;
    return p;
  }
  TSymbol* Own(std::unique_ptr<TSymbol> s) {
    All.push_back(std::move(s));
    return All.back().get();
  }
};

}  // namespace vel::testing
