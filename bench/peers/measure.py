#!/usr/bin/env python3
"""The C peers of the bench programs built with SDCC for each bench device, their program words
counted from the HEX file, and each run in gpsim from reset to the jump onto itself that ends
main: the cycles to there and the global Result, checked against the value computed here.

  measure.py SDCC_SOURCE [WORK]

SDCC_SOURCE is the unpacked SDCC source tree (its run-time library is built from there, see
README); sdcc must be on PATH with its PIC back ends. Prints one line of bench/PEERS.md's table
per program and device."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = ["Arith", "Bsort", "Crcbit", "Crc16", "Float"]
# device, SDCC port, processor, library flavour, last RAM bank gpsim models (None: all)
DEVICES = [
    ("P16F887", "pic14", "16f887", "regular", None),
    ("P16F1825", "pic14", "16f1825", "enhanced", 5),
    ("P18F4520", "pic16", "18f4520", None, None),
]
LINKER_SCRIPTS = "/usr/share/gputils/lkr"
# The options that gave the smallest code; PIC18 programs start through crt0, which sets up the
# stack only (the programs set every variable themselves).
OPTIONS = {
    "pic14": ["--opt-code-size"],
    "pic16": ["--opt-code-size", "--obanksel=9", "--denable-peeps", "--optimize-cmp", "--optimize-df"],
}
# The options SDCC's own build gives the pic16 run-time library.
PIC16_LIBRARY_OPTIONS = ["--fomit-frame-pointer", "--obanksel=9", "--denable-peeps", "--optimize-cmp", "--optimize-df"]
RESULT_SIZE = {"Arith": 4, "Bsort": 2, "Crcbit": 2, "Crc16": 2, "Float": 4}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def expected(program):
    if program == "Arith":
        low, mid, total = 1, 1, 0
        for turn in range(1, 201):
            low = ((low ^ turn) + 7) & 0xFF
            mid = (mid * 3 + low - turn) & 0xFFFF
            total = (total + mid + (low << 16)) & 0xFFFFFFFF
        return total
    if program == "Bsort":
        items, seed = [], 1
        for _ in range(32):
            items.append(seed)
            seed = (seed * 13 + 7) & 0xFF
        items.sort()
        return sum(v * (i + 1) for i, v in enumerate(items)) & 0xFFFF
    if program in ("Crcbit", "Crc16"):
        crc, seed = 0xFFFF, 0x5A
        for _ in range(64):
            crc ^= seed << 8
            for _ in range(8):
                crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
            seed = (seed * 13 + 7) & 0xFF
        return crc
    harmonic, growth = 0.0, 1.0
    for step in range(1, 41):
        harmonic = f32(harmonic + f32(1.0 / step))
        growth = f32(growth * 1.0625)
    root = harmonic
    for _ in range(6):
        root = f32(f32(root + f32(harmonic / root)) * 0.5)
    return (int(f32(root * 1000)) + int(f32(growth * 10))) & 0xFFFFFFFF


def run(args, cwd, timeout=None):
    try:
        done = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise RuntimeError(" ".join(args) + " ran past %d s" % timeout)
    if done.returncode != 0:
        raise RuntimeError(" ".join(args) + " failed:\n" + done.stdout + done.stderr)
    return done.stdout


def makefile_list(path, variable):
    return re.findall(r"^%s \+= (\S+)" % re.escape(variable), open(path).read(), re.M)


def build_library(source, port, processor, flavour, folder):
    """libsdcc.lib (and the PIC18 start-up code) for one device, from SDCC's sources."""
    os.makedirs(folder, exist_ok=True)
    lib = os.path.join(source, "device", "lib", port)
    include = os.path.join(source, "device", "include", port)
    objects = []

    def compile_c(path, extra=()):
        obj = os.path.join(folder, "%d.o" % len(objects))
        run(["sdcc", "-m" + port, "-p" + processor, "--std-c11", "--no-warn-non-free", "-I" + include,
             *extra, "-c", path, "-o", obj], folder)
        objects.append(obj)

    def assemble(path, *includes):
        obj = os.path.join(folder, "%d.o" % len(objects))
        run(["gpasm", "-c", "-p" + processor, *("-I" + i for i in includes), path, "-o", obj], folder)
        objects.append(obj)

    if port == "pic14":
        for name in makefile_list(os.path.join(lib, "Makefile.common"), "LIBSDCC_SOURCES_COMMON"):
            name = os.path.basename(name)
            own = os.path.join(lib, "libsdcc", name)
            compile_c(own if os.path.exists(own) else os.path.join(source, "device", "lib", name))
        variant = os.path.join(lib, "libsdcc", flavour)
        for name in sorted(os.listdir(variant)):
            if name.endswith(".S"):
                assemble(os.path.join(variant, name), variant, include)
            elif name.endswith(".c"):
                compile_c(os.path.join(variant, name))
    else:
        sources = os.path.join(lib, "libsdcc")
        for name in makefile_list(os.path.join(sources, "Makefile.am"), "libsdcc_a_SOURCES"):
            if name.endswith(".c"):
                compile_c(os.path.join(sources, name), ["-I" + sources, *PIC16_LIBRARY_OPTIONS])
        assemble(os.path.join(sources, "stack", "stack.S"), include)
        run(["sdcc", "-mpic16", "-p" + processor, "--no-warn-non-free", "-I" + include, "-c",
             os.path.join(lib, "startup", "crt0.c"), "-o", os.path.join(folder, "crt0.o")], folder)
    run(["gplib", "-c", "libsdcc.lib", *objects], folder)


def read_hex(path):
    """Byte address -> byte of an Intel HEX file."""
    memory, base = {}, 0
    for line in open(path):
        line = line.strip()
        if not line.startswith(":"):
            continue
        data = bytes.fromhex(line[1:])
        count, address, kind = data[0], data[1] << 8 | data[2], data[3]
        if kind == 0:
            for i in range(count):
                memory[base + address + i] = data[4 + i]
        elif kind == 4:
            base = (data[4] << 8 | data[5]) << 16
    return memory


def program_words(memory, port):
    """Word address -> word of program memory (configuration words left out)."""
    limit = 0x4000 if port == "pic14" else 0x200000
    words = {}
    for address in sorted(a for a in memory if a < limit):
        words[address // 2] = memory.get(address & ~1, 0xFF) | memory.get(address | 1, 0xFF) << 8
    return words


def self_jump(words, port, start):
    """Byte address in gpsim's sense (word address on PIC16) of the first jump onto itself at or
    after `start` (a word address)."""
    for a in sorted(w for w in words if w >= start):
        w = words[a]
        if port == "pic14":
            if (w & 0x3800) == 0x2800 and (w & 0x7FF) == (a & 0x7FF) or w == 0x33FF:  # goto $, bra $
                return a
        elif w == 0xD7FF:  # bra $
            return a * 2
        elif (w & 0xFF00) == 0xEF00 and (words.get(a + 1, 0) & 0xF000) == 0xF000:
            target = ((words[a + 1] & 0xFFF) << 8 | (w & 0xFF)) * 2
            if target == a * 2:
                return a * 2
    raise RuntimeError("no jump onto itself after main")


def map_symbol(map_text, name, kind):
    m = re.search(r"^\s*%s\s+0x([0-9a-f]+)\s+%s\b" % (re.escape(name), kind), map_text, re.M)
    if not m:
        raise RuntimeError("the map names no " + name)
    return int(m.group(1), 16)


def linker_script(processor, last_bank, folder):
    """gputils' linker script for the processor without the RAM banks past `last_bank`."""
    text = open(os.path.join(LINKER_SCRIPTS, processor + "_g.lkr")).read()
    banks = re.compile(r"^DATABANK\s+NAME=gpr(\d+)\s.*$\n?", re.M)
    path = os.path.join(folder, processor + ".lkr")
    with open(path, "w") as out:
        out.write(banks.sub(lambda m: m.group(0) if int(m.group(1)) <= last_bank else "", text))
    return path


def measure(program, device, port, processor, last_bank, libfolder, folder):
    os.makedirs(folder, exist_ok=True)
    for name in (program + ".c", device + ".c"):
        shutil.copy(os.path.join(HERE, name), folder)
    for name in (device, program):
        run(["sdcc", "-m" + port, "-p" + processor, "--no-warn-non-free", *OPTIONS[port], "-c", name + ".c"],
            folder)
    objects = [device + ".o", program + ".o", os.path.join(libfolder, "libsdcc.lib")]
    if port == "pic16":
        objects.insert(0, os.path.join(libfolder, "crt0.o"))
    if last_bank is not None:
        objects[:0] = ["-s", linker_script(processor, last_bank, folder)]
    run(["gplink", "-m", "-w", "-r", "-o", program + ".hex", *objects], folder)
    words = program_words(read_hex(os.path.join(folder, program + ".hex")), port)
    map_text = open(os.path.join(folder, program + ".map")).read()
    main = map_symbol(map_text, "_main", "program")
    end = self_jump(words, port, main if port == "pic14" else main // 2)
    result = map_symbol(map_text, "_Result", "data")
    size = RESULT_SIZE[program]
    script = os.path.join(folder, "gpsim.cmd")
    with open(script, "w") as out:
        out.write("break e 0x%x\nrun\nsymbol cycles\n" % end)
        out.writelines("reg(0x%x)\n" % (result + k) for k in range(size))
        out.write("quit\n")
    # A program that never reaches its end keeps gpsim running: a minute is far past any of them.
    output = run(["gpsim", "-i", "-s", program + ".cod", "-c", script], folder, 60)
    cycles = int(re.search(r"^(?:\*\*gpsim> )*(\d+) = 0x", output, re.M).group(1))
    values = [int(v, 16) for v in re.findall(r"\] = \$([0-9a-f]+) = 0b", output)]
    if len(values) != size:
        raise RuntimeError("gpsim showed no Result:\n" + output)
    value = sum(v << (8 * k) for k, v in enumerate(values))
    if value != expected(program):
        raise RuntimeError("%s on %s: Result %d, expected %d" % (program, device, value, expected(program)))
    return len(words), cycles


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    source = os.path.abspath(sys.argv[1])
    work = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="peers-")
    os.makedirs(work, exist_ok=True)
    version = re.search(r"\d+\.\d+\.\d+", run(["sdcc", "--version"], work)).group(0)
    peer = "SDCC " + version
    for device, port, processor, flavour, last_bank in DEVICES:
        libfolder = os.path.join(work, "lib-" + device)
        build_library(source, port, processor, flavour, libfolder)
        for program in PROGRAMS:
            try:
                words, cycles = measure(program, device, port, processor, last_bank, libfolder,
                                        os.path.join(work, device + "-" + program))
                print("| %s | %s | %s | %d | %d | |" % (peer, program, device, words, cycles))
            except RuntimeError as error:
                print("| %s | %s | %s | n/a | n/a | %s |" % (peer, program, device, str(error).split("\n")[0]))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
