// Field-by-field comparison of a variable or constant symbol made from a library record with another.
#pragma once

#include <gtest/gtest.h>

#include "compiler/frontend/symbols/Symbol.h"

namespace vel::testing {

// Compares two symbols with gtest expectations, so one run reports each field that differs instead
// of stopping at the first. Owners are compared by name and address, not by pointer, because the
// two symbols may come from separate loads with owner objects of their own. Type links, members
// and the array or function parts are not compared.
inline void ExpectSameSymbol(const TSymbol& late, const TSymbol& eager) {
  EXPECT_EQ(late.Name, eager.Name);
  EXPECT_EQ(late.AsmName, eager.AsmName);
  EXPECT_EQ(late.Kind, eager.Kind);
  EXPECT_EQ(late.TypeKind, eager.TypeKind);
  EXPECT_EQ(late.StorageType, eager.StorageType);
  EXPECT_EQ(late.Size, eager.Size);
  EXPECT_EQ(late.Address, eager.Address);
  EXPECT_EQ(late.Alignment, eager.Alignment);
  EXPECT_EQ(late.MemorySpace, eager.MemorySpace);
  // ASSERT returns from this function at once, which keeps the block below from reading through a
  // null eager.Owner when just late has an owner.
  ASSERT_EQ(late.Owner == nullptr, eager.Owner == nullptr);
  if (late.Owner) {
    EXPECT_EQ(late.Owner->Name, eager.Owner->Name);
    EXPECT_EQ(late.Owner->Address, eager.Owner->Address);
  }
  EXPECT_EQ(late.BitNumber, eager.BitNumber);
  EXPECT_EQ(late.BitWidth, eager.BitWidth);
  EXPECT_EQ(late.ScopeClass, eager.ScopeClass);
  EXPECT_EQ(late.StorageClass, eager.StorageClass);
  EXPECT_EQ(late.Qualifier, eager.Qualifier);
  EXPECT_EQ(late.IsPublic, eager.IsPublic);
  EXPECT_EQ(late.Volatile, eager.Volatile);
  EXPECT_EQ(late.ByReference, eager.ByReference);
  EXPECT_EQ(late.ResultUsed, eager.ResultUsed);
  EXPECT_EQ(late.DeclFile, eager.DeclFile);
  EXPECT_EQ(late.DeclLine, eager.DeclLine);
  EXPECT_EQ(late.DeclColumn, eager.DeclColumn);
  EXPECT_EQ(late.Assignable, eager.Assignable);
  EXPECT_EQ(late.Value, eager.Value);
  EXPECT_EQ(late.WorkValue1, eager.WorkValue1);
}

}  // namespace vel::testing
