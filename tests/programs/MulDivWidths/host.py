# Truncating division with the remainder taking the dividend's sign; results wrap to their width.
def tdiv(a, b): q = abs(a) // abs(b); return q if (a < 0) == (b < 0) else -q
def tmod(a, b): return a - tdiv(a, b) * b
def wrap(v, bits, signed):
    v &= (1 << bits) - 1
    return v - (1 << bits) if signed and v >= 1 << (bits - 1) else v
cases = [("b", 250, 7, 8, False), ("s", -100, 7, 8, True), ("w", 65000, 301, 16, False),
         ("i", -32000, -123, 16, True), ("d", 4000000000, 65537, 32, False),
         ("l", -2000000000, 98765, 32, True)]
for p, a, b, bits, signed in cases:
    print(f"{p}Mul = {wrap(a * b, bits, signed)}")
    print(f"{p}Div = {wrap(tdiv(a, b), bits, signed)}")
    print(f"{p}Mod = {wrap(tmod(a, b), bits, signed)}")
print(f"sMinDiv = {wrap(tdiv(-128, -1), 8, True)}")
print(f"iMinDiv = {wrap(tdiv(-32768, -1), 16, True)}")
print(f"iMinMod = {tmod(-32768, -1)}")
print(f"lMinDiv = {wrap(tdiv(-2147483648, -1), 32, True)}")
pairs = [(17, 5), (-17, 5), (17, -5), (-17, -5)]
print("negDiv = " + " ".join(str(tdiv(a, b)) for a, b in pairs))
print("negMod = " + " ".join(str(tmod(a, b)) for a, b in pairs))
