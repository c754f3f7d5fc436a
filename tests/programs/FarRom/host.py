t = [11, 222, 3333, 44444, 5, 66, 777, 8888]
f = 0
for v in t: f = ((f ^ v) + 1) & 0xFFFF
print(f"# devices: P18F8722\n# gpsim fault: P18F8722 gpsim models no PIC18 with more than 64 KB of program memory\ntableSum = {sum(t)}\nlastEntry = {t[7]}\nfolded = {f}\ntextSum = {sum(map(ord, 'far!'))}")
