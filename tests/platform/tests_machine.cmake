# Tests of the machine part of the emulated PC.
