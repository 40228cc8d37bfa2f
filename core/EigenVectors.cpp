/*
 * Takes the roots of a matrix's characteristic polynomial and counts the independent eigenvectors
 * of each. Exact roots use the null space of the shifted matrix, which also gives the vectors;
 * approximate ones get only a count, from their factor evaluated at the matrix. A space stores its
 * root as an index, so EigenvalueOf needs the same analysis it came from.
 */
#include "EigenVectors.h"

#include "EntryDeterminant.h"

namespace core {
namespace {

// g(A) by Horner's scheme over matrices.
ExactMatrix ValueAt(const Polynomial& g, const ExactMatrix& a) {
  ExactMatrix value(a.Rows(), a.Columns());
  // The first pass multiplies zero, leaving the leading coefficient on the diagonal: x^2 + 3 goes
  // through E, A, A^2 + 3E.
  for (int k = g.Degree(); k >= 0; --k) {
    value = MatrixProduct(value, a);
    for (int i = 1; i <= a.Rows(); ++i) value(i, i) += g.Coefficient(k);
  }
  return value;
}

}  // namespace

ExactMatrix MatrixProduct(const ExactMatrix& a, const ExactMatrix& b) {
  ExactMatrix m(a.Rows(), b.Columns());
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= b.Columns(); ++c)
      for (int k = 1; k <= a.Columns(); ++k) m(r, c) += a(r, k) * b(k, c);
  return m;
}

QuadraticSurd EigenvalueOf(const EigenAnalysis& e, const EigenSpace& s) {
  const EigenRoot& root = e.roots.roots[s.root];
  if (root.kind == EigenRoot::Kind::kRational) return QuadraticSurd(root.value);
  return s.which == 0 ? root.pair : root.pair.Conjugate();
}

EigenAnalysis AnalyseEigen(const ExactMatrix& a) {
  EigenAnalysis e;
  e.characteristic = BareissDeterminant(CharacteristicMatrix(a));
  e.roots = FindRoots(e.characteristic);
  bool real = true;
  int vectors = 0;
  Polynomial factorDone;
  int factorGeometric = 0;
  for (std::size_t i = 0; i < e.roots.roots.size(); ++i) {
    const EigenRoot& root = e.roots.roots[i];
    real = real && root.IsReal();
    for (int which = 0; which < root.Count(); ++which) {
      EigenSpace s{i, which, 0, {}, {}};
      switch (root.kind) {
        case EigenRoot::Kind::kRational:
          s.rational = NullSpace(MinusOnDiagonal(a, root.value));
          s.geometric = static_cast<int>(s.rational.vectors.size());
          break;
        case EigenRoot::Kind::kQuadratic:
          s.surd = NullSpace(MinusOnDiagonal(a, which == 0 ? root.pair : root.pair.Conjugate()));
          s.geometric = static_cast<int>(s.surd.vectors.size());
          break;
        case EigenRoot::Kind::kApproximateReal:
        case EigenRoot::Kind::kApproximateComplex: {
          // The roots of one factor share its kernel: computed once.
          if (!(root.factor == factorDone)) {
            factorDone = root.factor;
            // A kernel of dimension 6 for a cubic factor gives each of its roots 2.
            const int kernel = a.Rows() - NullSpace(ToEntries<Rational>(ValueAt(root.factor, a))).Rank();
            factorGeometric = kernel / root.factor.Degree();
          }
          s.geometric = factorGeometric;
          break;
        }
      }
      vectors += s.geometric;
      e.spaces.push_back(std::move(s));
    }
  }
  // Diagonalizable over the reals only: (0 -1 / 1 0) has two independent vectors, yet its roots ±i
  // make this false.
  e.diagonalizable = real && vectors == a.Rows();
  return e;
}

}  // namespace core
