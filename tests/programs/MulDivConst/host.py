# Truncating division with the remainder taking the dividend's sign; results wrap to their width.
def tdiv(a, b): q = abs(a) // abs(b); return q if (a < 0) == (b < 0) else -q
def tmod(a, b): return a - tdiv(a, b) * b
def wrap(v, bits, signed):
    v &= (1 << bits) - 1
    return v - (1 << bits) if signed and v >= 1 << (bits - 1) else v
def line(name, values, bits, signed): print(name + " = " + " ".join(str(wrap(v, bits, signed)) for v in values))
sb, si, sl, ub, uw, ud = -77, -12345, -1234567, 201, 54321, 3000000001
line("sbRes", [tdiv(sb, 4), tmod(sb, 4), sb * 3, sb, -sb, tmod(sb, 10)], 8, True)
line("siRes", [tdiv(si, 8), tmod(si, 8), si * 2, tdiv(si, 100), tmod(si, 100), si, -si, 0], 16, True)
line("slRes", [tdiv(sl, 16), tmod(sl, 16), sl * 10, tdiv(sl, 1000), tmod(sl, 1000), sl], 32, True)
line("ubRes", [ub // 8, ub % 8, ub * 5, ub, ub // 3], 8, False)
line("uwRes", [uw // 256, uw % 256, uw * 4, uw // 7, uw % 7], 16, False)
line("udRes", [ud // 65536, ud % 65536, ud * 3, ud // 10, ud % 10], 32, False)
