# The nibble table and the CRC of RomCrc.vrsc, checked against the bit-by-bit CRC.
def nibble(i):
    c = i << 12
    for _ in range(4):
        c = ((c << 1) ^ 0x1021 if c & 0x8000 else c << 1) & 0xFFFF
    return c

table = [nibble(i) for i in range(16)]
print(', '.join('$%04X' % t for t in table))
crc, seed = 0xFFFF, 0x5A
for _ in range(32):
    crc = ((crc << 4) & 0xFFFF) ^ table[(crc >> 12) ^ (seed >> 4)]
    crc = ((crc << 4) & 0xFFFF) ^ table[(crc >> 12) ^ (seed & 15)]
    seed = (seed * 13 + 7) & 255
bitwise, seed = 0xFFFF, 0x5A
for _ in range(32):
    bitwise ^= seed << 8
    for _ in range(8):
        bitwise = ((bitwise << 1) ^ 0x1021 if bitwise & 0x8000 else bitwise << 1) & 0xFFFF
    seed = (seed * 13 + 7) & 255
assert crc == bitwise
print(f"crc = {crc}\nlastEntry = ${table[15]:04X}")
