// The terminal's setting lists: each item's text and the port setting it selects.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ide/tools/SerialPort.h"

namespace vel::ide {

struct TBaudItem {
  std::string_view Text;
  int32_t Rate = 0;
};
inline constexpr std::array<TBaudItem, 15> BaudItems{{
    {"110 bps", 110},
    {"300 bps", 300},
    {"600 bps", 600},
    {"1200 bps", 1200},
    {"2400 bps", 2400},
    {"4800 bps", 4800},
    {"9600 bps", 9600},
    {"14400 bps", 14400},
    {"19200 bps", 19200},
    {"38400 bps", 38400},
    {"56000 bps", 56000},
    {"57600 bps", 57600},
    {"115200 bps", 115200},
    {"128000 bps", 128000},
    {"256000 bps", 256000},
}};
inline constexpr int DefaultBaudIndex = 6;

struct TStopItem {
  std::string_view Text;
  TStopBits Bits = TStopBits::One;
};
inline constexpr std::array<TStopItem, 3> StopItems{{
    {"One Stop Bit", TStopBits::One},
    {"One and a Half Stop Bits", TStopBits::OneAndHalf},
    {"Two Stop Bits", TStopBits::Two},
}};

// Listed by name, not in the port's order.
struct TParityItem {
  std::string_view Text;
  TParity Parity = TParity::None;
};
inline constexpr std::array<TParityItem, 5> ParityItems{{
    {"Even", TParity::Even},
    {"Mark", TParity::Mark},
    {"None", TParity::None},
    {"Odd", TParity::Odd},
    {"Space", TParity::Space},
}};
inline constexpr int DefaultParityIndex = 2;

struct TDataBitsItem {
  std::string_view Text;
  int Bits = 8;
};
inline constexpr std::array<TDataBitsItem, 4> DataBitsItems{{
    {"Five", 5},
    {"Six", 6},
    {"Seven", 7},
    {"Eight", 8},
}};
inline constexpr int DefaultDataBitsIndex = 3;

inline constexpr std::array<int, 7> BufferSizes{1024, 2048, 4096, 8192, 16384, 32768, 65536};

struct TFlowItem {
  std::string_view Text;
  TFlowControl Flow = TFlowControl::None;
};
inline constexpr std::array<TFlowItem, 3> FlowItems{{
    {"None", TFlowControl::None},
    {"Hardware", TFlowControl::Hardware},
    {"Software", TFlowControl::Software},
}};

}  // namespace vel::ide
