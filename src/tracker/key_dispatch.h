#pragma once
// The tracking screen's keys: each key byte acts on its own, so that a function key's scan
// code and the printable character of the same byte do the same.

// Acts on one key byte.
void dispatch_key(int key);
