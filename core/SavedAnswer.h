// Which lines a save of the answer writes. The count is made for the
// product's listing: lines 0..N with N = bb * aa2 + bb, which for a square
// result is the whole listing and one empty line; lines past the answer's
// end are written empty, and one more empty line follows. An answer longer
// than that (an exact operation's steps, a size changed after the run,
// lines typed into the answer area) is written whole rather than cut short,
// followed by the same two empty lines as a square product's listing.
//
// The listing of an exact operation is not shaped by the sizes at all: it
// is written whole, then the same two empty lines.
//
//   SavedLines({"+", "0*0 | 11 |     =0"}, 1, 1) -> {"+", "0*0 | 11 |     =0", "", ""}
//   SavedLines({"", "6 | 8 | "}, 0, 3)          -> {"", "6 | 8 | ", ""}
//   SavedLines({"A =", "5", "Ответ: det A = 5"}, 1, 6, SavedRule::kWhole)
//                                               -> {"A =", "5", "Ответ: det A = 5", "", ""}
#pragma once

#include <string>
#include <vector>

namespace core {

// Which rule a save follows is decided by the run that wrote the answer:
// the designed count after "*", "+", "-" (and before any run), the whole
// listing after an exact operation.
enum class SavedRule { kDesignedCount, kWhole };

// `answer` holds the answer's lines without their breaks (the empty answer
// is one empty line); bb and aa2 are the main window's sizes, 0..6.
std::vector<std::string> SavedLines(const std::vector<std::string>& answer, int bb, int aa2,
                                    SavedRule rule = SavedRule::kDesignedCount);

}  // namespace core
