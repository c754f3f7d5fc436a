# The expected values of WithRecords, computed on the host.
vals = [[i * 100 - k for k in range(4)] for i in range(3)]
ids = [i + 10 for i in range(3)]
print(f"idSum = {sum(ids)}\ncornerSum = {vals[2][3] + vals[1][1]}")
print(f"withSum = {sum(v[3] + ids[i] for i, v in enumerate(vals))}")
print(f"ptrSum = {sum(sum(v) for v in vals)}")
print(f"avgMilli = {int((vals[2][0] + vals[2][3]) / 2.0 * 1000)}")
print(f"localRes = {sum(-7 * k * 9 for k in range(4))}")
