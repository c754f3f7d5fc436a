# The expected values of RecordFields, computed on the host (reals as 32-bit floats).
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


rd = [dict(channel=i + 1, raw=1000 * i + 250, offset=-20 + i * 10, gain=f32(0.5 + i), scaled=0)
      for i in range(3)]
rawSum = scaledSum = gainMilli = offsetSum = 0
for i, r in enumerate(rd):
    r['scaled'] = r['raw'] * (3 + i) + r['offset']
    r['gain'] = f32(r['gain'] * 2.0)
    rawSum += r['raw']
    scaledSum += r['scaled']
    gainMilli += int(f32(r['gain'] * 1000.0))
    offsetSum += r['offset']
byValue = rd[1]['scaled'] + (rd[1]['raw'] + 1) * rd[1]['channel']
count, total, total_sum = 0, 100, 70000
for i in range(1, 6):
    count += 1
    total += i * 50
    total_sum += total
total += count
print(f"rawSum = {rawSum}\nscaledSum = {scaledSum}\ngainMilli = {gainMilli}\noffsetSum = {offsetSum}")
print(f"byValue = {byValue}\nnestedRaw = {(rd[2]['raw'] + rd[1]['raw']) & 0xFFFF}\npairCount = {-7 * 3}")
combined = sum(r['raw'] // 10 + r['offset'] for r in rd)
print(f"combined = {combined}")
print(f"cellTotal = {total}\ncellSum = {total_sum}\ncellCount = {count}")
print(f"viaPointer = {rd[2]['scaled'] - rd[2]['raw']}\nswapped = {(rd[2]['raw'] - rd[0]['raw']) & 0xFFFF}")
