# Computes expected.txt of the program.
def leaf(a, b):
    tmp = [(a + i * b) & 0xFFFF for i in range(4)]
    return (tmp[0] + tmp[3]) & 0xFFFF


def sibling(x):
    return (x * 3 + leaf(x, 2) + 1) & 0xFFFF


def middle(p):
    return (p + 1) * 2 + ((sibling(10) + sibling(20)) & 0xFFFF) + leaf(1, 1)


def level3(x):
    return ((x << 20) + middle(x) + sibling(x)) & 0xFFFFFFFF


print(f"outer1 = {middle(1000)}\nouter2 = {middle(-1000)}\nsib1 = {sibling(7)}\nsib2 = {sibling(8)}")
print(f"depth3 = {level3(5)}\nsumloop = {sum(middle(k) - sibling(k) for k in range(1, 6))}")
