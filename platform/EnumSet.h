// Delphi's "set of T" over an enumeration with at most 64 values.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vel {

// Bit n stands for the enumerator with value n, so values must lie in 0 to 63; a larger shift is
// undefined. Values 0 and 3 give the bits 1001, which is 9.
template <typename E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  constexpr bool Contains(E e) const { return (FBits >> Bit(e)) & 1u; }
  // The 64-bit one is needed because a plain int could not reach the upper bits.
  constexpr void Include(E e) { FBits |= uint64_t{1} << Bit(e); }
  constexpr void Exclude(E e) { FBits &= ~(uint64_t{1} << Bit(e)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  // Union, intersection and difference: bits 5 and 3 give 7, 1 and 4.
  constexpr TEnumSet operator+(TEnumSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TEnumSet operator*(TEnumSet o) const { return FromBits(FBits & o.FBits); }
  constexpr TEnumSet operator-(TEnumSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr bool operator==(const TEnumSet&) const = default;
  // Takes the bits unchecked, including those that match no enumerator.
  static constexpr TEnumSet FromBits(uint64_t bits) {
    TEnumSet s;
    s.FBits = bits;
    return s;
  }

 private:
  static constexpr unsigned Bit(E e) { return static_cast<unsigned>(e); }
  uint64_t FBits = 0;
};

}  // namespace vel
