# Writes VarParams.vrsc and expected.txt: each width changed through var parameters, one and
# two calls deep, by sums, negation, Inc/Dec, shifts and logic.
T = [("byte", 1, False, 200, 77), ("short", 1, True, -100, 27), ("word", 2, False, 50000, 40000),
     ("integer", 2, True, -30000, 12345), ("dword", 4, False, 3000000000, 123456789),
     ("longint", 4, True, -2000000000, 1500000000)]


def wrap(v, n, s):
    v &= (1 << (8 * n)) - 1
    if s and v >> (8 * n - 1):
        v -= 1 << (8 * n)
    return v


src = ["program VarParams;", "", "{ Every width changed through var parameters, one and two calls deep: sums with values",
       "  and constants, negation, Inc and Dec, shifts and logic. }", "", "var"]
body = []
exp = ["# computed by host.py"]
for t, n, s, a, k in T:
    src.append(f"  g{t}1, g{t}2, g{t}3, g{t}4, g{t}5: {t};")
for t, n, s, a, k in T:
    src += ["", f"procedure Mix{t}(var x: {t}; delta: {t});", "begin", "  x := x + delta;", "  Inc(x);",
            "  x := x xor $55;", "end;", "", f"procedure Shift{t}(var x: {t});", "begin", "  x := x shl 3;",
            "  x := x shr 1;", "  x := -x;", "  Dec(x);", "end;", "",
            f"procedure Deep{t}(var x: {t}; delta: {t});", "begin", f"  Mix{t}(x, delta);", f"  Shift{t}(x);",
            "  x := x - delta;", "end;", "", f"function Both{t}(var x, y: {t}): {t};", "begin",
            "  Result := x + y;", "  x := x or y;", "  y := y and Result;", "end;"]
    body += [f"  g{t}1 := {a};", f"  Mix{t}(g{t}1, {k});", f"  g{t}2 := {a};", f"  Shift{t}(g{t}2);",
             f"  g{t}3 := {a};", f"  Deep{t}(g{t}3, {k});", f"  g{t}4 := {a};", f"  g{t}5 := {k};",
             f"  g{t}4 := Both{t}(g{t}4, g{t}5) + g{t}4;"]

    def mix(x):
        return wrap((wrap(x + k, n, s) + 1) ^ 0x55, n, s)

    def shift(x):
        x = wrap(x << 3, n, s)
        x = (x >> 1) if s else (x >> 1)
        return wrap(wrap(-x, n, s) - 1, n, s)

    g1 = mix(a)
    g2 = shift(a)
    g3 = wrap(shift(mix(a)) - k, n, s)
    result = wrap(a + k, n, s)
    x4 = wrap(a | k, n, s)
    g5 = wrap(k & result, n, s)
    g4 = wrap(result + x4, n, s)
    exp += [f"g{t}1 = {g1}", f"g{t}2 = {g2}", f"g{t}3 = {g3}", f"g{t}4 = {g4}", f"g{t}5 = {g5}"]
src += ["", "begin"] + body + ["end."]
open("VarParams.vrsc", "w").write("\n".join(src) + "\n")
open("expected.txt", "w").write("\n".join(exp) + "\n")
