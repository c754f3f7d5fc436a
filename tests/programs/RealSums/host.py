# Single-precision sums, as the target computes them (each result rounded to 32 bits).
import struct
def f(v): return struct.unpack("<f", struct.pack("<f", v))[0]
h, g, a = 0.0, 1.0, 0.0
for i in range(1, 41):
    q = f(1.0 / i)
    h = f(h + q); g = f(g * 1.0625); a = f(a + q) if i & 1 else f(a - q)
x = 10.0
for _ in range(6): x = f(f(x + f(2.0 / x)) * 0.5)
print(f"harm1000 = {int(f(h * 1000))}\ngrowth10 = {int(f(g * 10))}\nalt1000 = {int(f(a * 1000))}\nroot1000 = {int(f(x * 1000))}")
