// Exact numbers: the value of a cell as the exact rational the text means,
// and how an exact value is written in a listing.
//
//   ParseExact("0,1")         -> 1/10
//   ParseExact("0.1")         -> 1/10: either separator
//   ParseExact("1,5E3")       -> 1500
//   ParseExact("1E-400")      -> 1/10^400, exactly
//   ParseExact("-2/5")        -> -2/5
//   ParseExact("1/0")         -> throws CalcError (Russian, quoting "1/0")
//   ExactText(-7/3)           -> "-7/3"
//   ApproxText(-7/3, ',')     -> "-2,33333333333333"
//
// Nothing here reads the C or C++ global locale: the separator is passed in
// and every digit is written by our own code or by Boost's integer writer.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <string>
#include <string_view>

namespace boost::multiprecision::backends {
// A fraction is never divided by an integer as such: Boost 1.81 answers 1
// for 1 divided by any integer (its shortcut for a dividend of 1 returns
// the dividend). Such a quotient is made as Rational(p, q), or as the
// quotient of two fractions; these two make its use fail to compile.
void eval_divide(rational_adaptor<cpp_int_backend<>>& result, const rational_adaptor<cpp_int_backend<>>& a,
                 cpp_int_backend<> divisor) = delete;
void eval_divide(rational_adaptor<cpp_int_backend<>>& result, cpp_int_backend<> divisor) = delete;
}  // namespace boost::multiprecision::backends

namespace core {

using Rational = boost::multiprecision::cpp_rational;

// A number as the cells' grammar writes it (ScanNumber in NumberText.h),
// with "," or "." as the decimal separator, or two such numbers joined by
// one "/" with no space on either side of it: the exact decimal the text
// writes, no double in between. Each number may have at most
// kMaxExactDigits digits together with the size of its exponent
// ("1E9999" is refused). Anything else, an empty text and a zero
// denominator throw a Russian message quoting the text (QuotedCell).
inline constexpr int kMaxExactDigits = 1000;
Rational ParseExact(std::string_view text);

// An integer as its digits with "-" for negatives; anything else as the
// reduced fraction p/q with q > 1.
std::string ExactText(const Rational& value);

// The double nearest to the value (ties to even); beyond the largest
// double it is infinite.
double NearestDouble(const Rational& value);

// The nearest double written by FormatNumber. Where that double would not
// show the value (it is infinite, zero or subnormal), the value itself
// rounded to 15 significant digits in FormatNumber's scientific form.
std::string ApproxText(const Rational& value, char separator);

// A sum of products x*y, exact, as a check's row times a column: the terms
// are gathered over a common denominator and the sum reduced once, at the
// end, where adding fractions reduces after every term.
class ProductSum {
 public:
  void Add(const Rational& x, const Rational& y);
  Rational Value() const { return Rational(top_, bottom_); }

 private:
  boost::multiprecision::cpp_int top_ = 0;
  boost::multiprecision::cpp_int bottom_ = 1;
};

}  // namespace core
