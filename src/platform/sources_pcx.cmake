# The PCX picture kit.
