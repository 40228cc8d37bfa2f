/*
 * Checks the conversion of doubles to text and back, mostly through tables of cases. Writing keeps
 * at most 15 significant digits, while reading must give the correctly rounded double however long
 * the text is. The caller passes the decimal separator in both directions, and reading accepts no
 * other. Text that is no number and numbers too large for a double must both end in a CalcError,
 * each with its own message; numbers too small become subnormal or zero.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using core::CalcError;
using core::FormatNumber;
using core::ParseNumber;

namespace {

struct FormatCase {
  double value;
  char separator;
  const char* text;
};

TEST(FormatNumber, WritesTheNumberRules) {
  // The fixed form holds up to 15 digits before the separator, and 0.0001 still has it while
  // 0.00001 does not. Trailing zeros are dropped: DBL_MIN has 0 as its 15th digit and shows 14.
  // Negative zero loses its sign.
  const FormatCase cases[] = {
      {19.0, ',', "19"},
      {2.5, ',', "2,5"},
      {2.5, '.', "2.5"},
      {-0.25, ',', "-0,25"},
      {0.0001, ',', "0,0001"},
      {0.001, ',', "0,001"},
      {0.00001, ',', "1E-5"},
      {-1.5e-7, ',', "-1,5E-7"},
      {1e15, ',', "1E15"},
      {1e14, ',', "100000000000000"},
      {999999999999999.0, ',', "999999999999999"},
      {123456.789, ',', "123456,789"},
      {1.23456789012345678e17, ',', "1,23456789012346E17"},
      {0.1 + 0.2, ',', "0,3"},
      {1.0 / 3.0, ',', "0,333333333333333"},
      {2.0 / 3.0, ',', "0,666666666666667"},
      {0.0, ',', "0"},
      {-0.0, ',', "0"},
      {100.0, ',', "100"},
      {1e21, ',', "1E21"},
      {-12345678901234567890.0, '.', "-1.23456789012346E19"},
      {DBL_MAX, ',', "1,79769313486232E308"},
      {DBL_MIN, ',', "2,2250738585072E-308"},
      {4.9406564584124654e-324, ',', "4,94065645841247E-324"},
      // The 15-digit rounding carries into a new leading digit ...
      {0.99999999999999955, ',', "1"},
      // ... which can move the number across the fixed/scientific border.
      {999999999999999.5, ',', "1E15"},
      // A 16th digit of exactly 5 rounds the 15th up, away from zero.
      {-1.000030517578125, ',', "-1,00003051757813"},
  };
  for (const auto& c : cases) {
    // hexfloat shows the exact bits of a failing value, which decimal output could round away.
    EXPECT_EQ(FormatNumber(c.value, c.separator), c.text) << std::hexfloat << c.value;
  }
}

TEST(FormatNumber, RoundsFromEighteenDigitsNotFromTheExactValue) {
  // Exactly 1.762939031826814995..., which is 1.76293903182681500 at 18
  // digits: the 16th digit is then 5 and the 15th rounds up, although the
  // exact value would round down.
  EXPECT_EQ(FormatNumber(0x1.c34ff8ee89bf3p+0, ','), "1,76293903182682");
  EXPECT_EQ(FormatNumber(-0x1.432b5a23afd6fp+0, ','), "-1,26238025065672");
  // Exactly 0.1000000000000000055511...: nothing to round up.
  EXPECT_EQ(FormatNumber(0.1, ','), "0,1");
}

struct ParseCase {
  const char* text;
  char separator;
  double value;
};

TEST(ParseNumber, AcceptsTheGrammar) {
  // Digits may be missing on either side of the separator, or altogether: "," is 0. An exponent
  // without digits counts as 0, so "1e+" is 1. Spaces are allowed around the number.
  const ParseCase cases[] = {
      {"19", ',', 19.0},     {" 2,5 ", ',', 2.5},
      {"-0,25", ',', -0.25}, {"+3", ',', 3.0},
      {",", ',', 0.0},       {"-,", ',', 0.0},
      {",e", ',', 0.0},      {"5,", ',', 5.0},
      {",5", ',', 0.5},      {"1e", ',', 1.0},
      {"1e+", ',', 1.0},     {"1E-", ',', 1.0},
      {"1E-2", ',', 0.01},   {"   -1,5E+3   ", ',', -1500.0},
      {"0,1", ',', 0.1},     {"1.5", '.', 1.5},
      {"007", ',', 7.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text, c.separator), c.value) << c.text;
  }
}

TEST(ParseNumber, RoundsCorrectlyFromTheExactText) {
  // Halfway between two doubles: ties go to even ...
  EXPECT_EQ(ParseNumber("9007199254740993", '.'), 9007199254740992.0);
  // ... unless any later digit, however far away, is not zero.
  EXPECT_EQ(ParseNumber("9007199254740993" + std::string(300, '0') + "1e-301", '.'), 9007199254740994.0);
  // The digits alone make 1e399, beyond any double, so the exponent must be applied before
  // deciding on overflow. The next case is the reverse: 1e-399 times 1e400 is 10.
  EXPECT_EQ(ParseNumber("1" + std::string(399, '0') + "e-399", ','), 1.0);
  EXPECT_EQ(ParseNumber("0," + std::string(398, '0') + "1e400", ','), 10.0);
  // Slightly above DBL_MAX but nearer to it than to the next step, so it rounds down; the same
  // text ending in 9 overflows below.
  EXPECT_EQ(ParseNumber("1,7976931348623158e308", ','), DBL_MAX);
  EXPECT_EQ(ParseNumber("2,2250738585072014E-308", ','), DBL_MIN);
}

TEST(ParseNumber, TooSmallBecomesZeroOrSubnormal) {
  EXPECT_EQ(ParseNumber("4,9406564584124654e-324", ','), 4.9406564584124654e-324);
  EXPECT_EQ(ParseNumber("1e-320", ','), 1e-320);
  // Less than half of the smallest subnormal, about 4.94e-324, so it rounds to zero.
  EXPECT_EQ(ParseNumber("2e-324", ','), 0.0);
  EXPECT_EQ(ParseNumber("1e-99999999999999999999", ','), 0.0);
  // signbit is needed because -0.0 compares equal to 0.0.
  EXPECT_TRUE(std::signbit(ParseNumber("-1e-400", ',')));
  EXPECT_EQ(ParseNumber("0e99999999999999999999", ','), 0.0);
  EXPECT_TRUE(std::signbit(ParseNumber("-0", ',')));
}

TEST(ParseNumber, RejectsWhatIsNotANumberQuotingTheText) {
  // The texts are std::string because the last one contains a NUL, where a plain C string would
  // end. Forms that strtod accepts, such as "inf" and "0x10", are refused.
  const std::pair<std::string, char> cases[] = {
      {"", ','},
      {" ", ','},
      {"+", ','},
      {"-", ','},
      {"- 1", ','},
      {"e5", ','},
      {"1x", ','},
      {"1,5", '.'},
      {"1.5", ','},
      {"\t1", ','},
      {"1\t", ','},
      {"1,2,3", ','},
      {"1e5e", ','},
      {"--1", ','},
      {"1 2", ','},
      {"0x10", ','},
      {"1e 5", ','},
      {"+-1", ','},
      {"inf", ','},
      {"nan", ','},
      {"1e+-2", ','},
      {"\xD0\xB0", ','},
      {std::string("1\0", 2), ','},
  };
  for (const auto& [text, separator] : cases) {
    try {
      ParseNumber(text, separator);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const CalcError& e) {
      // A NUL is quoted as the visible sign, and the message goes on.
      std::string shown;
      for (const char ch : text) shown += ch == '\0' ? std::string("␀") : std::string(1, ch);
      const std::string message = "'" + shown + "' is not a valid floating point value";
      EXPECT_EQ(std::string(e.what()), message);
      EXPECT_EQ(e.Cell(), "");
    }
  }
}

TEST(ParseNumber, TooLargeIsAnOverflow) {
  // The last text is 1e-501 times 1e900, so 1e399: many leading zeros do not save it.
  for (const std::string& text : std::vector<std::string>{
           "1E400", "1,8e308", "1,7976931348623159e308", "-1E309", std::string(400, '9'),
           std::string("1e99999999999999999999"), "0," + std::string(500, '0') + "1e900"}) {
    try {
      ParseNumber(text, ',');
      ADD_FAILURE() << "accepted " << text;
    } catch (const CalcError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow") << text;
    }
  }
}

}  // namespace
