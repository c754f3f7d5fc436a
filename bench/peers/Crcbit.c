/* CRC-16/CCITT-FALSE, bit by bit, over 64 bytes from x := x*13+7 starting at 0x5A. */
#include <stdint.h>

uint8_t Seed, Count, Shift;
uint16_t Crc;
uint16_t Result;

void main(void) {
  Crc = 0xFFFF;
  Seed = 0x5A;
  for (Count = 1; Count <= 64; Count++) {
    Crc = Crc ^ ((uint16_t)Seed << 8);
    for (Shift = 1; Shift <= 8; Shift++)
      if ((Crc & 0x8000) != 0)
        Crc = (Crc << 1) ^ 0x1021;
      else
        Crc = Crc << 1;
    Seed = (uint8_t)(Seed * 13 + 7);
  }
  Result = Crc;
  for (;;) {
  }
}
