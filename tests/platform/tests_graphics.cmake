# Tests of the graphics part of the emulated PC.
