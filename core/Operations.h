// The table of operations: every item of the operation selector, in the
// selector's order, with its names, what it reads, how the second matrix's
// sizes follow the first's, which sizes it refuses and the function that
// computes its solution. The selector, the run, the size checks, the tests and
// the fuzz target all take the operations from here: an operation is one
// row and one function.
//
//   OperationAt(kDeterminant)->name    -> "det"
//   OperationAt(kSystem)->reads        -> Reads::kFirst
//   OperationAt(kSystem)->alsoReads    -> AlsoReads::kNothing
//   OperationAt(-1)                    -> nullptr (nothing selected)
//   OperationAt(kProduct)->exact       -> nullptr (the designed product in doubles)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Calculator.h"
#include "Solution.h"

namespace core {

// The selector's indexes. The designed ones (0..7) never move; a new
// operation takes the next free index.
enum OperationId : int {
  kProduct = 0,
  kSum,
  kDifference,
  kDeterminant,
  kInverse,
  kTranspose,
  kRank,
  kSystem,
  kMatrixEquation = 8,
  kCramer = 9,
  kMatrixMethod = 10,
  kExpansion = 11,
  kExactProduct = 12,
  kExactSum = 13,
  kExactDifference = 14,
  kStepCheck = 15,
  kEigen = 16,
  // An expression typed into the selector: a row of the table, no item of
  // the list.
  kExpression = -2,
};

enum class Reads { kFirst, kBoth };

// What an operation reads besides its matrices.
enum class AlsoReads {
  kNothing,
  kExpression,  // the text typed into the selector: "2A - 3B^T"
  kChosenLine,  // a row or a column of the first matrix (ChosenLine)
};

// What a run reads for its operation before any cell: the sizes, and the
// typed text or the chosen line where the operation reads one (empty, none
// otherwise). The refusals are asked with it.
struct Request {
  Sizes sizes;
  std::string expression;
  ChosenLine line;
};

// How the second matrix's sizes follow the first's, when the operation is
// chosen and whenever `aa` or `bb` changes.
enum class SecondSizes {
  kDesigned,         // bb2 := aa when aa or bb changes; nothing on choosing
  kRowsFromColumns,  // bb2 := aa, on choosing too: the two can be multiplied
  kRowsFromRows,     // bb2 := bb: as many equations on the right
  kColumnOfRows,     // bb2 := bb, aa2 := 1: the right-hand sides
  kSameSizes,        // bb2 := bb, aa2 := aa
};

// The matrices an exact operation works on, read from the cells as exact
// values: `a` the first matrix; `b` the second, for an operation that reads
// both (empty otherwise); `text` the selector's typed text, for an
// operation that reads it.
struct ExactInput {
  ExactMatrix a;
  ExactMatrix b;
  char separator;
  // As the request had them, for an operation that reads them.
  std::string expression;
  ChosenLine line;
};

// A refusal of the sizes: what the user reads, in Russian, and the size
// field to change ("bb2", "aa2"), or none.
struct SizeMismatch {
  std::string message;
  std::string field;
};

struct Operation {
  OperationId id;
  const char* name;         // the selector's item: "det"
  const char* shortName;    // the closed selector's field, where it is narrow: "det"
  const char* description;  // what the list says after the name: "определитель" (none for *, +, -)
  const char* spokenName;   // what a screen reader says: "определитель"
  Reads reads;
  SecondSizes secondSizes;
  // What it cannot work on, before any cell is read: the sizes, the typed
  // text or the chosen line it reads.
  std::optional<SizeMismatch> (*refuses)(const Request& r);
  // The solution, in exact numbers; nullptr for the designed operations in
  // doubles (the run writes those itself).
  Solution (*exact)(const ExactInput& in);
  AlsoReads alsoReads = AlsoReads::kNothing;
};

// "3 × 2": rows, then columns.
std::string Shape(int rows, int columns);

// Every operation, in the selector's order: Operations()[i].id == i.
std::span<const Operation> Operations();

// The row of an expression typed into the selector (Expression.h): it
// reads the text and the matrices the text names, refuses no sizes and has
// no index in the list.
const Operation& ExpressionOperation();

// What a run computes: the operation at the selector's index, or with
// nothing chosen the expression when text other than spaces is typed;
// nullptr otherwise.
const Operation* OperationFor(int index, std::string_view typed);

// The exact operation that computes what a designed one does, in fractions:
// "A*B точно" for "*", and so on; -1 for every other operation.
int ExactTwin(int operation);

// The operation at a selector index, or nullptr (-1, nothing selected, or
// an index past the table).
const Operation* OperationAt(int index);

// What a run of the operation reads from the inputs before any cell: the
// sizes, and what its row says it reads besides (nothing for nullptr).
Request RequestOf(const CalcInputs& inputs, const Operation* op);

// The second matrix's sizes that the operation asks for after a choice
// (`chosen`) or after a change of the first matrix's sizes; nullopt where
// it asks for none. Only aa2 and bb2 of the result mean anything.
std::optional<Sizes> FollowingSizes(const Sizes& s, int operation, bool chosen);

}  // namespace core
