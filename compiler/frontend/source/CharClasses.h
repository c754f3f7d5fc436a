// Character classes the scanners share.
#pragma once

namespace vel {

constexpr bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace vel
