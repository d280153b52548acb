#pragma once

// The band index 1 "-E" .. 11 "E" by the table of limits, written out apart from the
// model's rule, for the tests to check it against.

inline int PlainBand(int ES)
{
    const int upper[11] = {-72, -36, -19, -10, -1, 0, 9, 18, 35, 71, 108};
    for (int b = 0; b < 10; ++b) {
        if (ES <= upper[b]) {
            return b + 1;
        }
    }
    return 11;
}
