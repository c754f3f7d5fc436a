# writes Shifts.vrsc and expected.txt: shifts by constant and variable counts, every width
T = [("byte",1,False,0xA5),("short",1,True,-90),("word",2,False,0xB00F),("integer",2,True,-12345),
     ("dword",4,False,0xDEADBEEF),("longint",4,True,-123456789)]
counts = {"byte":[0,1,4,7],"short":[0,1,3,7],"word":[0,1,8,9,15],"integer":[0,1,8,15],"dword":[0,1,8,16,17,31],"longint":[0,1,8,16,31]}
def wrap(v,n,s):
    v&=(1<<(8*n))-1
    if s and v>>(8*n-1): v-=1<<(8*n)
    return v
src=["program Shifts;","","{ shl and shr by constant and variable counts in every width; shr of a signed value keeps its","  sign. }","","var","  nn: byte;"]
body=[]
exp=["# computed by host.py: shl wraps to the width, shr of signed kinds is arithmetic"]
for t,n,s,v in T:
    cs=counts[t]
    src.append(f"  v{t}: {t};")
    src.append(f"  cl{t}, cr{t}, vl{t}, vr{t}: array[{len(cs)}] of {t};")
    body.append(f"  v{t} := {v};")
    for i,c in enumerate(cs):
        body.append(f"  cl{t}[{i}] := v{t} shl {c};")
        body.append(f"  cr{t}[{i}] := v{t} shr {c};")
        body.append(f"  nn := {c};")
        body.append(f"  vl{t}[{i}] := v{t} shl nn;")
        body.append(f"  vr{t}[{i}] := v{t} shr nn;")
    l=[wrap(v<<c,n,s) for c in cs]
    r=[wrap(v>>c,n,s) if s else (v>>c) for c in cs]
    um=lambda x: x & ((1<<(8*n))-1)
    exp.append(f"cl{t} = "+" ".join(str(um(x)) for x in l))
    exp.append(f"cr{t} = "+" ".join(str(um(x)) for x in r))
    exp.append(f"vl{t} = "+" ".join(str(um(x)) for x in l))
    exp.append(f"vr{t} = "+" ".join(str(um(x)) for x in r))
src += ["","begin"] + body + ["end."]
open("Shifts.vrsc","w").write("\n".join(src)+"\n")
open("expected.txt","w").write("\n".join(exp)+"\n")
