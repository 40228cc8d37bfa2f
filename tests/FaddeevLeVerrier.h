// The characteristic polynomial by a way no listing uses, for the tests
// to check det(A - λE) against.
#pragma once

#include <vector>

#include "ExactNumber.h"

namespace lorvena_test {

// det(λE - A) = λ^n + c[n-1]*λ^(n-1) + … + c[0] by Faddeev–LeVerrier, the
// coefficients c[0] … c[n] = 1: M1 = E, c[n-k] = -tr(A*Mk)/k,
// M(k+1) = A*Mk + c[n-k]*E. No determinant of the core's on the way.
inline std::vector<core::Rational> FaddeevLeVerrier(const std::vector<std::vector<core::Rational>>& a) {
  const std::size_t n = a.size();
  std::vector<core::Rational> c(n + 1);
  c[n] = 1;
  std::vector<std::vector<core::Rational>> m(n, std::vector<core::Rational>(n));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  for (std::size_t k = 1; k <= n; ++k) {
    std::vector<std::vector<core::Rational>> am(n, std::vector<core::Rational>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        for (std::size_t t = 0; t < n; ++t) am[i][j] += a[i][t] * m[t][j];
    core::Rational trace = 0;
    for (std::size_t i = 0; i < n; ++i) trace += am[i][i];
    c[n - k] = -trace / static_cast<int>(k);
    m = am;
    for (std::size_t i = 0; i < n; ++i) m[i][i] += c[n - k];
  }
  return c;
}

}  // namespace lorvena_test
