b = [i * 50 + 5 for i in range(5)]
w = {k: 1000 * (k + 3) for k in range(-2, 3)}
print(f"firstLast = {b[0] + b[4]}\nwordEnds = {w[-2] + w[2]}")
print(f"shortSum = {sum(-30 * i for i in range(1, 5))}\nlongSum = {100000 - 200000 + 300000}")
print(f"gridSum = {sum((i * 10 + j) * (j + 1) for i in range(3) for j in range(4))}")
print(f"wgridSum = {sum(20000 + i * 1000 + j for i in range(2) for j in range(3))}")
pairs = {i: (i, i * 1111) for i in range(1, 4)}
pairs[2] = pairs[3]
print(f"pairSum = {sum(k + v for k, v in pairs.values())}")
print("bytes1 = " + " ".join(map(str, b)))
print("words1 = " + " ".join(str(w[k]) for k in range(-2, 3)))
print("shorts1 = " + " ".join(str(-30 * i) for i in range(1, 5)))
print("copy1 = " + " ".join(map(str, b[:4] + [1])))
print("sorted1 = " + " ".join(map(str, sorted(b[:4] + [1]))))
r = [i * 3 + 1 for i in range(8)]
i = 2
s = r[i + 3] * 2 + r[i]
r[i + 1] = r[i + 4] - r[i + 2]
i += 2
s += r[i + 1] + r[i]
s += r[i] + w[i - 4] + r[i + 2]
r[i] = r[i + 3]
r[i + 3] = r[i + 1]
print(f"stepSum = {s}")
r = r[1:] + r[7:]
print("ring = " + " ".join(map(str, r)))
print(f"rises = {sum(r[i] < r[i + 1] for i in range(7))}")
print(f"falls = {sum(10 for i in range(7) if r[i] >= r[i + 1])}")
