// Byte-order reversal of doubles, for exchanging values with big-endian data.
#pragma once

// Reverses the 8 bytes of one double in place.
void ByteSwapDouble(double* p);
