// The command line that computes, with no window and no display:
//
//   lorvena --solve det --a "1 2; 3 4"           -> the listing «Вычислить»
//                                                   writes, status 0
//   lorvena --solve "A*X=B" --a "1 1; 1 -1" --b "2; 0"
//   lorvena --solve det --a "1 2; 3"             -> a Russian message on
//                                                   standard error, status 2
//   lorvena --solve det --a "1 2; 3 4" --latex   -> the same solution in LaTeX
//
// The item is an operation's name as the selector lists it, or its index in
// the selector; cells are separated by blanks, rows by ";", each cell
// written as in the window's boxes. The run is the window's own
// (core::Calculator::Button1Click on the typed matrices), so that the
// listing, the refusals, the cells' messages and the bound of a listing's
// length are the window's.
#pragma once

#include <QString>
#include <optional>

#include "CommandLine.h"

namespace ui {

struct SolveRequest {
  QString item;
  std::optional<QString> a;
  std::optional<QString> b;
  // "," or "."; the locale's separator when not given.
  std::optional<QString> separator;
  // What an operation reads besides its matrices, where its row of the
  // table says so: the expression, the chosen row or column ("2").
  std::optional<QString> expression;
  std::optional<QString> row;
  std::optional<QString> column;
  // The line as the window's selector names it ("строка 2") or its ASCII
  // twin ("row2"), in place of --row and --column.
  std::optional<QString> line;
  // The solution as a LaTeX fragment for amsmath, as «Копировать как LaTeX»
  // gives it, in place of the listing: for the exact operations.
  bool latex = false;
};

// The listing for standard output, or the message for standard error with
// status 2; lines end in "\n".
CommandLineOutcome Solve(const SolveRequest& request);

}  // namespace ui
