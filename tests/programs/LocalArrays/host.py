# The expected values of LocalArrays, computed on the host.
word_sum = sum(j * 3 + 1 for j in range(8)) + sum(j * 10 + 1 for j in range(8))
vals = [-500]
for k in range(1, 5):
    vals.append(vals[-1] * 3 - 1000)
seed, best = 1, 0
for _ in range(10):
    seed = (seed * 13 + 7) & 0xFF
    best = max(best, seed)
entry_sum = sum((-250 - i * 50) * i for i in range(4))
src = [20 + i for i in range(4)]
dst = src[::-1]
dst[1] += 40
gt = [100 + i * 7 for i in range(6)]
gl = [100 * 1000 - i * 7 for i in range(4)]
print(f"wordSum = {word_sum}\nlongSum = {sum(vals)}\nbyteMax = {best}\nentrySum = {entry_sum}")
print(f"reversed = {dst[0] * 10 + dst[1]}\nbumped = {gt[5] + 200}")
print("gt = " + " ".join(map(str, gt)))
print("gl = " + " ".join(map(str, gl)))
