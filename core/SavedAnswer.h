// Which lines a save of the answer writes. The count is made for the
// product's listing: lines 0..N with N = bb * aa2 + bb, which for a square
// result is the whole listing and one empty line; lines past the answer's
// end are written empty, and one more empty line follows. An answer longer
// than that (an exact operation's steps, a size changed after the run,
// lines typed into the answer area) is written whole rather than cut short,
// followed by the same two empty lines as a square product's listing.
//
//   SavedLines({"+", "0*0 | 11 |     =0"}, 1, 1) -> {"+", "0*0 | 11 |     =0", "", ""}
//   SavedLines({"", "6 | 8 | "}, 0, 3)          -> {"", "6 | 8 | ", ""}
#pragma once

#include <string>
#include <vector>

namespace core {

// `answer` holds the answer's lines without their breaks (the empty answer
// is one empty line); bb and aa2 are the main window's sizes, 0..6.
std::vector<std::string> SavedLines(const std::vector<std::string>& answer, int bb, int aa2);

}  // namespace core
