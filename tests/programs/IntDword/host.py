# Shares IntByte's script: run this in the program's folder.
import pathlib
import runpy

runpy.run_path(str(pathlib.Path(__file__).resolve().parent.parent / "IntByte" / "host.py"))
