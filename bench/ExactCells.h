// The first matrix the exact operations' benchmarks compute on: a regular
// 6 × 6 whose entries mix large integers, tiny decimals and fractions, so
// that the fractions of every step grow long. One row of the matrix a line.
#pragma once

namespace bench {

// clang-format off
inline const char* const kExactCells[6][6] = {
    {"99999", "-1E-9", "1,234", "7", "-3/7", "2"},
    {"1,5", "88888", "-2", "1E-9", "5", "-1,234"},
    {"-4", "3/11", "77777", "0,5", "-1E-9", "9"},
    {"1E-9", "-6", "2,5", "66666", "13/17", "-8"},
    {"2/3", "1,234", "-1E-9", "4", "55555", "1"},
    {"-99999", "5", "8", "-1,234", "3", "44444"},
};
// clang-format on

// The selector's indexes of the two it is computed for.
inline constexpr int kInverse = 4;
inline constexpr int kSystem = 7;

}  // namespace bench
