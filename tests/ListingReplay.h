// The replay of an exact operation's listing: the listing read and checked
// as a teacher checks a student's work, line by line, knowing nothing of how
// the core wrote it (no step writer, no elimination of the core's: its own
// arithmetic in core::Rational, its own reading and writing of the numbers).
//
// Every row operation it names is done again on the matrix written before it,
// and the result compared with the matrix written after it. Every value that
// follows from the listing's own matrices is computed again from them: each
// line of a determinant's computation (the products of its formula, their
// values, the product of a triangular diagonal, the expansion along a line
// with each minor's matrix, its value and its cofactor), the reasons why a
// determinant is 0, the cofactors, (Aij)^T, 1/det A, A^-1, A^T, Cramer's
// A_k and xk, the entries of X = A^-1*B and of an exact product, sum or
// difference, the ranks, the verdict on a system (or on each column of
// A|B), its basic and free unknowns, its solution, X0 and F1, F2, ..., and
// the X of A*X = B with its free entries, its X0 and F1, F2, ... The
// check after "Проверка:" is redone entry by entry and equation by
// equation, and the answer block after "Ответ:" compared with what the
// steps found.
//
//   A =                |  A =
//   1  2               |  1  2
//   3  4               |  3  4
//   R2 = R2 - 3*R1     |  R2 = R2 + 3*R1
//   1   2              |  1   2
//   0  -2              |  0  -2
//   rang A = 2         |  rang A = 2
//   Ответ: rang A = 2  |  Ответ: rang A = 2
//   no faults          |  line 6: "after the steps of line 4: row 2 is 6 10, written 0 -2"
//
// A matrix is a run of lines that read as rows of numbers of one count (one
// "|" allowed, at one place), and it must be laid out as the listings lay
// one out. It never asserts: the faults come back as a list, so that a test
// prints them all. A line it does not know is skipped and counted (a new
// kind of line is one more reader in the tables of ListingReplay.cpp). An
// unknown line that names a row ("C1 <-> C2", "R1 = R1/2") may change the
// matrix, so the steps after it are not checked up to the next matrix
// written. A correct listing never gets a fault, and a listing of the exact
// operations as they are written now has no line the replay does not know.
//
// A listing of λ (it has "A - λE =") is read by a replay of its own, line
// after line in the order the listing must have: A - λE against A; every
// line of det(A - λE), of each minor and cofactor, worth the determinant
// computed again in its own polynomials, the last one the characteristic
// polynomial of Faddeev–LeVerrier; each Horner table and quotient, each
// discriminant, each root with its multiplicity (an approximate one by a
// sign change of its factor), the factors found making the polynomial;
// each system (A - λE)|0 replayed by the replay above as A|b is; each
// fundamental system, family and check A*F = λ*F, with √d too; both
// multiplicities and the answer. Its kinds of line: "A - λE",
// "computation", "det value", "minor", "cofactor", "expansion",
// "equation", "factor", "Horner", "discriminant", "root", "approximate
// root", "eigenvectors", "F", "general solution", "check", "λ*F",
// "multiplicities", "answer", and the system's.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lorvena_test {

struct ReplayFault {
  int line;  // counted from 1
  std::string what;
};

struct ReplayReport {
  std::vector<ReplayFault> faults;
  // Lines verified, by their kind: "step", "matrix after steps",
  // "computation" and "det value" (the last line of a determinant's or a
  // minor's computation), "zero line", "conclusion", "cofactor", "1/det A",
  // "A|E", "A^-1", "A^T", "(Aij)^T", "A_k", "expansion", "minor", "Cramer",
  // "entry", "X", "C", "ranks", "verdict", "unknowns", "solution",
  // "general solution", "X0", "F", "check", "answer".
  std::map<std::string, int> checked;
  int skipped = 0;     // lines of a kind the replay does not know
  int unreplayed = 0;  // unknown lines naming rows, after which the steps went unchecked

  int Checked(const std::string& kind) const;
  // One line per fault, "line 12: ...".
  std::string Text() const;
};

ReplayReport ReplayListing(const std::vector<std::string>& lines);
// The answer's text: lines separated by CR LF.
ReplayReport ReplayListing(std::string_view text);

}  // namespace lorvena_test
