# Computes expected.txt of an Int* program: the operations in the width of its type. The six
# programs share this script; run it in the program's folder (NAME is the folder's name).
import os

PARAMS = {
    "IntByte": ('IntByte', 'byte', 1, False, 200, 100, 77),
    "IntShort": ('IntShort', 'short', 1, True, -100, 27, -128),
    "IntWord": ('IntWord', 'word', 2, False, 50000, 20000, 40000),
    "IntInteger": ('IntInteger', 'integer', 2, True, -30000, 12345, -32768),
    "IntDword": ('IntDword', 'dword', 4, False, 3000000000, 123456789, 4000000000),
    "IntLongint": ('IntLongint', 'longint', 4, True, -2000000000, 1500000000, -2147483648),
}
NAME, TYPE, SIZE, SIGNED, A, B, K = PARAMS[os.path.basename(os.getcwd())]

def wrap(v):
    v &= (1 << (8 * SIZE)) - 1
    if SIGNED and v >> (8 * SIZE - 1):
        v -= 1 << (8 * SIZE)
    return v

def cmp(x, y):
    return (x < y) | (x > y) << 1 | (x == y) << 2 | (x <= y) << 3 | (x >= y) << 4 | (x != y) << 5

values = {
    "rsum": wrap(A + B), "rdiff": wrap(A - B), "rdiff2": wrap(B - A), "rneg": wrap(-A),
    "rand": wrap(A & B), "ror": wrap(A | B), "rxor": wrap(A ^ B), "rnot": wrap(~A),
    "rshl": wrap(A << 3), "rshr": wrap(A >> 3) if SIGNED else (A >> 3), "rshr1": wrap(B >> 1),
    "rsumk": wrap(A + K), "rsubk": wrap(K - A), "rmax": wrap((1 << (8 * SIZE - (1 if SIGNED else 0))) - 1),
    "rmaxinc": wrap((1 << (8 * SIZE - (1 if SIGNED else 0)))),
    "cmp1": cmp(A, B), "cmp2": cmp(B, A), "cmp3": cmp(A, A), "cmpk": cmp(A, K),
}
for name, value in values.items():
    print(f"{name} = {value}")
