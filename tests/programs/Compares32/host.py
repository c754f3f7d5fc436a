# Writes the program and expected.txt: each width compared with constants at and around its
# bounds and with a variable, every result packed as six bits (<, <=, >, >=, =, <>). Compares16
# and Compares32 share this script (NAME picks the widths).
import os

NAME = os.path.basename(os.getcwd())
ALL = {"Compares16": [("byte", [0, 1, 127, 128, 255]), ("short", [-128, -1, 0, 1, 127]),
                      ("word", [0, 256, 32768, 65535]), ("integer", [-32768, -1, 0, 32767])],
       "Compares32": [("dword", [0, 65536, 4294967295]),
                      ("longint", [-2147483648, -1, 2147483647])]}


def bits(x, y):
    return (x < y) | (x <= y) << 1 | (x > y) << 2 | (x >= y) << 3 | (x == y) << 4 | (x != y) << 5


src = [f"program {NAME};", "", "{ Each width compared with constants at and around its bounds and with a variable: each",
       "  comparison's six outcomes packed into a byte. }", "", "var"]
routines, body = [], []
exp = ["# computed by host.py"]
for t, vals in ALL[NAME]:
    count = len(vals) * len(vals)
    src.append(f"  c{t}, x{t}: array[{count}] of byte;")
    routines += ["", f"function Bits{t}(a, b: {t}): byte;", "begin", "  Result := 0;",
                 "  if a < b then Result := Result or 1;", "  if a <= b then Result := Result or 2;",
                 "  if a > b then Result := Result or 4;", "  if a >= b then Result := Result or 8;",
                 "  if a = b then Result := Result or 16;", "  if a <> b then Result := Result or 32;", "end;",
                 "", f"procedure Run{t};", "var", f"  vv, ww: {t};", "  rr: byte;", "begin"]
    k = 0
    cs = []
    for v in vals:
        routines.append(f"  vv := {v};")
        for c in vals:
            routines.append("  rr := 0;")
            for bit, op in ((1, "<"), (2, "<="), (4, ">"), (8, ">="), (16, "="), (32, "<>")):
                routines.append(f"  if vv {op} {c} then rr := rr or {bit};")
            routines.append(f"  c{t}[{k}] := rr;")
            routines.append(f"  ww := {c};")
            routines.append(f"  x{t}[{k}] := Bits{t}(vv, ww);")
            cs.append(bits(v, c))
            k += 1
    routines.append("end;")
    body.append(f"  Run{t};")
    exp.append(f"c{t} = " + " ".join(map(str, cs)))
    exp.append(f"x{t} = " + " ".join(map(str, cs)))
src += routines + ["", "begin"] + body + ["end."]
open(f"{NAME}.vrsc", "w").write("\n".join(src) + "\n")
open("expected.txt", "w").write("\n".join(exp) + "\n")
