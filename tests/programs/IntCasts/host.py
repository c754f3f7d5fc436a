def wrap(v, bits, signed):
    v &= (1 << bits) - 1
    return v - (1 << bits) if signed and v >= 1 << (bits - 1) else v
B, S, W, I, D, L = (8, False), (8, True), (16, False), (16, True), (32, False), (32, True)
def c(v, t): return wrap(v, *t)
def line(name, values): print(name + " = " + " ".join(str(c(v, L)) for v in values))
sb, ub, si, uw, sl, ud = -5, 250, -300, 40000, -100000, 4294967295
line("fromShort", [c(sb, B), c(sb, W), c(sb, I), c(sb, L), c(sb, D)])
line("fromByte", [c(ub, S), c(ub, I), c(ub, W), c(ub, L), c(ub, D)])
line("fromInt", [c(si, B), c(si, S), c(si, W), c(si, D)])
line("fromWord", [c(uw, I), c(uw, S), c(uw, L), c(uw, B)])
line("narrowL", [c(sl, W), c(sl, I), c(sl, S), c(sl, B)])
line("mixed", [c(ud, I) + 1, c(ud, L) * 2, c(sb, W) + c(sb, B), c(sb, I) * c(ub, I)])
