sq = [i * i for i in range(10)]
pw = [1, 10, 100, 1000, 10000, 60000]
x = 0
for v in [-1, 2147483647, -2147483648, 123456789]: x ^= v & 0xFFFFFFFF
x = x - (1 << 32) if x >= 1 << 31 else x
print(f"squareSum = {sum(sq)}\npowerSum = {sum(pw)}\nlastPower = 60000\nsignedMix = {x}")
print(f"entrySum = {3 * 300 + 7 * 7000 + 9 * 65535}")
print("copy1 = 'Hi, PIC!'\ngreetLen = 8\nfifth = 80")
