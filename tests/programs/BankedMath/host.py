product = quotient = wide = 0
ratio = 0.0
for step in range(1, 13):
    product += 37 * step
    quotient += 1000 // step
    wide += product * step
    ratio += 1.0 / step
print("factor = 37")
print(f"product = {product}\nquotient = {quotient}\nwide = {wide}")
print(f"ratio = {ratio:.6f} ~ 0.00001\nratio1000 = {int(ratio * 1000)}")
