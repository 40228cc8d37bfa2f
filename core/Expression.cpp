/*
 * Turns a typed matrix formula or equation into an exact value and the listing of its steps. The
 * text goes through Decode, Tokenizer and Parser into a tree of Node. Run shows the matrices the
 * tree names, then hands a formula to Evaluator and an equation to Solve, which uses the same
 * Evaluator for the factors and the right side. Evaluating a node also writes its steps, so the
 * order of evaluation is the order of the listing. Text turns a node back into the name under
 * which its value is shown.
 */
#include "Expression.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Elimination.h"
#include "ExactOperations.h"
#include "NumberText.h"
#include "Operations.h"
#include "RunLimits.h"

namespace core {
namespace {

// ---------------------------------------------------------------------------
// The text, one character (code point) at a time, each with its UTF-8 bytes
// as typed so that a message quotes it as the user sees it.

struct Char {
  // 0xFFFD stands for a byte that did not decode; it is no digit, letter or space here, so the
  // tokenizer refuses it.
  char32_t code;
  std::string typed;
};

// The first byte gives the length and its own low bits, and every byte after it adds six more. The
// Cyrillic А, bytes D0 90, has length 2: D0 & 1F is 10 in hex, shifted by six it is 400, and with
// the 10 of the second byte 410. Bad bytes do not stop the reading, so half-typed text can be
// decoded too.
std::vector<Char> Decode(std::string_view text) {
  std::vector<Char> chars;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A byte of the form 10xxxxxx cannot start a character and gets 0, as does one beginning with
    // five ones or more.
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = length == 1   ? byte
                    : length == 2 ? (byte & 0x1F)
                    : length == 3 ? (byte & 0x0F)
                                  : (byte & 0x07);
    // The end of the text is tested before the following bytes are read, so a character cut short
    // there is invalid and nothing past the view is touched.
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next >> 6) == 0x2;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Not UTF-8: quoted as the replacement character, never as the byte.
      chars.push_back({0xFFFD, "\uFFFD"});
      // Only one byte is passed over, whatever length it promised, so a good character right after
      // it is still found. Each such byte counts as one character in the places given by messages.
      ++i;
      continue;
    }
    chars.push_back({code, std::string(text.substr(i, static_cast<std::size_t>(length)))});
    i += static_cast<std::size_t>(length);
  }
  return chars;
}

// Places count characters from 1, not bytes: in «А+?» the question mark is sign 3 although it is
// the fourth byte.
[[noreturn]] void Fail(int place, const std::string& what) {
  throw CalcError("Выражение, знак " + std::to_string(place) + ": " + what);
}

// Without a place: for errors found once the text is a tree, where the tokens and their places are
// gone, and for an unknown letter, which the message quotes.
[[noreturn]] void Fail(const std::string& what) { throw CalcError("Выражение: " + what); }

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// A, B, E, X, their Cyrillic look-alikes and lower case; 0 for any other.
char MatrixLetter(char32_t c) {
  switch (c) {
    case U'A':
    case U'a':
    case U'А':
    case U'а':
      return 'A';
    case U'B':
    case U'b':
    case U'В':
    case U'в':
      return 'B';
    case U'E':
    case U'e':
    case U'Е':
    case U'е':
      return 'E';
    case U'X':
    case U'x':
    case U'Х':
    case U'х':
      return 'X';
    default:
      return 0;
  }
}

// The signs × (0xD7) and ÷ (0xF7) lie inside the range of accented Latin letters and are taken out
// of it.
bool IsLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x400 && c <= 0x4FF) ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// The no-break space counts as a space; a line break does not, and is refused as an unknown sign.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// ¹²³⁴…: the superscript digit's value, or -1.
int SuperscriptDigit(char32_t c) {
  switch (c) {
    case 0x2070:
      return 0;
    case 0xB9:
      return 1;
    case 0xB2:
      return 2;
    case 0xB3:
      return 3;
    default:
      return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
  }
}

// Two ways of typing share one kind: ^T and ᵀ are both kTranspose, ^2 and ² both kPower, so the
// parser need not know which was used.
enum class Tok {
  kNumber,
  kLetter,
  kFunction,
  kPlus,
  kMinus,
  kTimes,
  kPower,
  kTranspose,
  kOpen,
  kClose,
  kEquals,
  kEnd
};

// Besides kind, place and typed text, only the field belonging to the kind is set: number for
// kNumber, letter for kLetter and kFunction, exponent for kPower.
struct Token {
  Tok kind;
  int place;          // from 1
  std::string typed;  // as typed, for the messages
  Rational number;
  char letter = 0;  // A, B, E, X; for a function 'd', 'r', 't'
  int exponent = 0;
};

// Reads from left to right with i_ as its only position: each reading method starts at i_ and
// leaves it just after the last character it took. Tokens does not rewind, so an object serves for
// one pass.
class Tokenizer {
 public:
  explicit Tokenizer(std::vector<Char> chars) : c_(std::move(chars)) {}

  std::vector<Token> Tokens() {
    std::vector<Token> tokens;
    for (;;) {
      while (i_ < c_.size() && IsSpace(c_[i_].code)) ++i_;
      if (i_ == c_.size()) {
        // Parser relies on this closing token: none of its rules takes kEnd, so its index stays
        // inside the list without a bounds test.
        tokens.push_back({Tok::kEnd, Place(), "", 0});
        return tokens;
      }
      tokens.push_back(Next());
    }
  }

 private:
  int Place() const { return static_cast<int>(i_) + 1; }
  // Past the end it gives 0, which matches no sign, digit or letter, so the callers can look ahead
  // without testing the length.
  char32_t At(std::size_t k) const { return k < c_.size() ? c_[k].code : 0; }

  std::string TypedFrom(std::size_t begin) const {
    std::string text;
    for (std::size_t k = begin; k < i_; ++k) text += c_[k].typed;
    return text;
  }

  Token Simple(Tok kind) {
    Token t{kind, Place(), c_[i_].typed, 0};
    ++i_;
    return t;
  }

  // Each letter may be of either case, so Det and DET are read too. The character after the word
  // is not looked at: detA begins with a function, and the parser then asks for the bracket.
  bool Starts(std::string_view word) const {
    for (std::size_t k = 0; k < word.size(); ++k) {
      const char32_t c = At(i_ + k);
      if (c != static_cast<char32_t>(word[k]) && c != static_cast<char32_t>(word[k] - 'a' + 'A'))
        return false;
    }
    return true;
  }

  // Digits with at most one separator, then maybe "/" and another such.
  Rational ReadDecimal(std::string& ascii) {
    // A second separator ends the loop and is reported below with the text up to it: 1,2,3 is
    // quoted as «1,2,».
    const std::size_t begin = i_;
    bool separator = false;
    while (i_ < c_.size() && (IsDigit(At(i_)) || (!separator && (At(i_) == U',' || At(i_) == U'.')))) {
      if (!IsDigit(At(i_))) separator = true;
      ascii += static_cast<char>(At(i_));
      ++i_;
    }
    if (ascii == "," || ascii == ".")
      Fail(static_cast<int>(begin) + 1, "неверное число " + Quoted(ascii) + ".");
    if (i_ < c_.size() && (At(i_) == U',' || At(i_) == U'.'))
      Fail(Place(), "в числе " + Quoted(TypedFrom(begin) + c_[i_].typed) + " два разделителя.");
    return ParseExact(ascii);
  }

  // A fraction becomes a single token and so binds tighter than the operators: 1/2^2 is the number
  // 1/2 squared, that is 1/4.
  Token Number() {
    const std::size_t begin = i_;
    Token t{Tok::kNumber, Place(), "", 0};
    std::string numerator;
    t.number = ReadDecimal(numerator);
    // k looks past the spaces on trial. i_ follows it only if a slash is there, so the typed text
    // of a plain number has no spaces at its end.
    std::size_t k = i_;
    while (k < c_.size() && IsSpace(At(k))) ++k;
    if (At(k) == U'/') {
      i_ = k + 1;
      while (i_ < c_.size() && IsSpace(At(i_))) ++i_;
      if (!IsDigit(At(i_)) && At(i_) != U',' && At(i_) != U'.')
        Fail(Place(), "после «/» ожидается число: дробь пишется p/q.");
      std::string denominator;
      const int place = Place();
      const Rational q = ReadDecimal(denominator);
      // The place was taken before the denominator was read, so the message points at its start.
      // Without this test the division below would throw from the number library, with no place.
      if (q == 0) Fail(place, "деление на ноль.");
      t.number /= q;
    }
    t.typed = TypedFrom(begin);
    return t;
  }

  // After "^": T, an integer with its sign, or one in brackets.
  Token Power() {
    // The sign and the brackets of an exponent belong to the token: A^-2 and A^(-2) give the same
    // exponent, and the parser never sees that minus.
    Token t{Tok::kPower, Place(), "^", 0};
    ++i_;
    while (i_ < c_.size() && IsSpace(At(i_))) ++i_;
    const char32_t c = At(i_);
    if (c == U'T' || c == U't' || c == U'Т' || c == U'т') {
      t.kind = Tok::kTranspose;
      t.typed = "^" + c_[i_].typed;
      ++i_;
      return t;
    }
    const bool bracket = c == U'(';
    if (bracket) ++i_;
    const int place = Place();
    bool negative = false;
    if (At(i_) == U'-' || At(i_) == 0x2212 || At(i_) == U'+') {
      negative = At(i_) != U'+';
      ++i_;
    }
    if (!IsDigit(At(i_))) Fail(place, "после «^» ожидается показатель: целое число от -20 до 20 или T.");
    long value = 0;
    std::string digits;
    while (IsDigit(At(i_))) {
      digits += static_cast<char>(At(i_));
      // Growth stops once the value is past 1000, so a long row of digits cannot overflow. 99999
      // goes 9, 99, 999, 9999 and stays there, still far too large, while `digits` keeps the whole
      // row for the message.
      if (value <= 1000) value = value * 10 + static_cast<long>(At(i_) - U'0');
      ++i_;
    }
    if (bracket) {
      if (At(i_) != U')') Fail(Place(), "после показателя ожидается «)».");
      ++i_;
    }
    if (value > kMaxExponent)
      Fail(place, "показатель степени " + std::string(negative ? "-" : "") + digits +
                      " вне пределов: целое число от -20 до 20.");
    t.exponent = negative ? -static_cast<int>(value) : static_cast<int>(value);
    return t;
  }

  // ⁻¹, ², ³ and the other superscript digits.
  Token Superscript() {
    // Superscript digits in a row make one number: A¹² is the twelfth power, not a first power
    // squared.
    const std::size_t begin = i_;
    Token t{Tok::kPower, Place(), "", 0};
    const bool negative = At(i_) == 0x207B;
    if (negative) ++i_;
    if (SuperscriptDigit(At(i_)) < 0) Fail(Place(), "после «⁻» ожидается показатель степени.");
    int value = 0;
    while (SuperscriptDigit(At(i_)) >= 0) {
      if (value <= 1000) value = value * 10 + SuperscriptDigit(At(i_));
      ++i_;
    }
    t.typed = TypedFrom(begin);
    if (value > kMaxExponent)
      Fail(t.place, "показатель степени " + t.typed + " вне пределов: целое число от -20 до 20.");
    t.exponent = negative ? -value : value;
    return t;
  }

  // The first character decides. A comma or point starts a number, so ,5 is read as a decimal. A
  // slash arrives here only when Number has not taken it after a numerator, as in A/2 or the
  // second one of 1/2/3.
  Token Next() {
    const char32_t c = At(i_);
    if (IsDigit(c) || c == U',' || c == U'.') return Number();
    switch (c) {
      case U'+':
        return Simple(Tok::kPlus);
      case U'-':
      case 0x2212:
      case 0x2013:
        return Simple(Tok::kMinus);
      case U'*':
      case 0xB7:
      case 0xD7:
      case 0x22C5:
      case 0x2219:
        return Simple(Tok::kTimes);
      case U'(':
        return Simple(Tok::kOpen);
      case U')':
        return Simple(Tok::kClose);
      case U'=':
        return Simple(Tok::kEquals);
      case U'^':
        return Power();
      case 0x1D40:
        return Simple(Tok::kTranspose);
      case U'/':
        Fail(Place(), "делить можно только число на число: дробь пишется p/q.");
      default:
        break;
    }
    if (c == 0x207B || SuperscriptDigit(c) >= 0) return Superscript();
    for (const char* word : {"det", "rang", "tr"}) {
      if (Starts(word)) {
        Token t{Tok::kFunction, Place(), word, 0};
        // d, r and t differ, so this one character stands for the function from here through the
        // tree to Text and FunctionOf.
        t.letter = word[0];
        i_ += std::string_view(word).size();
        return t;
      }
    }
    if (const char letter = MatrixLetter(c)) {
      Token t = Simple(Tok::kLetter);
      t.letter = letter;
      return t;
    }
    if (IsLetter(c)) Fail("неизвестная буква " + Quoted(c_[i_].typed) + ".");
    Fail(Place(), "непонятный знак " + Quoted(c_[i_].typed) + ".");
  }

  std::vector<Char> c_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// The tree of an expression.

struct Node {
  // The kind fixes the children: both for a sum, difference or product, `left` alone for a
  // negation, power, transpose or function, none for a number or letter. Text and Evaluator follow
  // them without testing for null.
  enum Kind { kNumber, kLetter, kSum, kDifference, kProduct, kNegation, kPower, kTranspose, kFunction } kind;
  Rational number;
  char letter = 0;  // A, B, E, X; for a function 'd', 'r', 't'
  int exponent = 0;
  std::unique_ptr<Node> left, right;
};
using NodePtr = std::unique_ptr<Node>;

NodePtr Make(Node::Kind kind, NodePtr left = nullptr, NodePtr right = nullptr) {
  auto n = std::make_unique<Node>();
  n->kind = kind;
  n->left = std::move(left);
  n->right = std::move(right);
  return n;
}

// Recursive descent with one method per strength of binding: Sum calls Product, then Unary, Power
// and Primary, and a bracket leads back to Sum through Closed. `after` is the token before the
// expected operand; it serves only to word the message when none follows, and is null at the
// start.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // The expression, or an equation's two sides (`right` set).
  NodePtr Parse(NodePtr& right) {
    // `right` stays null for a plain expression, which is how the callers tell it from an
    // equation. Sum stops at the first token it cannot use, and the switch below turns whatever is
    // left before the end into an error.
    NodePtr left = Sum(nullptr);
    if (Peek().kind == Tok::kEquals) {
      const Token& equals = Take();
      right = Sum(&equals);
    }
    switch (Peek().kind) {
      case Tok::kEnd:
        return left;
      case Tok::kClose:
        Fail(Peek().place, "лишняя скобка «)».");
      case Tok::kEquals:
        Fail(Peek().place, "второй знак «=»: уравнение бывает одно.");
      default:
        Fail(Peek().place, "перед " + Quoted(Peek().typed) + " ожидается знак действия.");
    }
  }

 private:
  const Token& Peek() const { return t_[i_]; }
  const Token& Take() { return t_[i_++]; }

  NodePtr Sum(const Token* after) {
    NodePtr left = Product(after);
    while (Peek().kind == Tok::kPlus || Peek().kind == Tok::kMinus) {
      const Token& sign = Take();
      // The tree so far becomes the left child, so A - B - E is (A - B) - E. `sign` can be a
      // reference because the token list does not change during parsing.
      left = Make(sign.kind == Tok::kPlus ? Node::kSum : Node::kDifference, std::move(left), Product(&sign));
    }
    return left;
  }

  NodePtr Product(const Token* after) {
    NodePtr left = Unary(after);
    for (;;) {
      const Tok next = Peek().kind;
      if (next == Tok::kTimes) {
        const Token& times = Take();
        left = Make(Node::kProduct, std::move(left), Unary(&times));
      } else if (next == Tok::kLetter || next == Tok::kFunction || next == Tok::kOpen) {
        // A product without a sign: 2A, AB, 2(A + B). It binds as * does, so AB^T is A*(B^T). The
        // token just seen starts an operand, so no message needs `after` and null is passed.
        left = Make(Node::kProduct, std::move(left), Power(nullptr));
      } else if (next == Tok::kNumber) {
        // A number needs a sign before it: A2 is refused instead of being read as a product.
        Fail(Peek().place, "перед " + Quoted(Peek().typed) + " нет знака действия: нужен «+», «-» или «*».");
      } else {
        return left;
      }
    }
  }

  NodePtr Unary(const Token* after) {
    // Minus binds weaker than a power and stronger than a product: -A^2 is -(A^2), but -A*B is
    // (-A)*B. Being read after * as well, it allows A*-B.
    if (Peek().kind == Tok::kMinus) {
      const Token& minus = Take();
      return Make(Node::kNegation, Unary(&minus));
    }
    return Power(after);
  }

  NodePtr Power(const Token* after) {
    NodePtr base = Primary(after);
    // Powers in a row nest from the left: A^2^3 is (A^2)^3, the sixth power, and A^-1^T is the
    // transpose of the inverse.
    while (Peek().kind == Tok::kPower || Peek().kind == Tok::kTranspose) {
      const Token& power = Take();
      base = Make(power.kind == Tok::kPower ? Node::kPower : Node::kTranspose, std::move(base));
      base->exponent = power.exponent;
    }
    return base;
  }

  // `open` is the bracket already taken, kept so that an unclosed one is reported where it stands
  // and not at the end of the text.
  NodePtr Closed(const Token& open) {
    NodePtr inside = Sum(&open);
    if (Peek().kind == Tok::kClose) {
      Take();
      return inside;
    }
    if (Peek().kind == Tok::kEnd) Fail(open.place, "скобка «(» не закрыта.");
    Fail(Peek().place, "ожидается «)», а стоит " + Quoted(Peek().typed) + ".");
  }

  NodePtr Primary(const Token* after) {
    const Token& t = Peek();
    switch (t.kind) {
      case Tok::kNumber: {
        Take();
        NodePtr n = Make(Node::kNumber);
        n->number = t.number;
        return n;
      }
      case Tok::kLetter: {
        Take();
        NodePtr n = Make(Node::kLetter);
        n->letter = t.letter;
        return n;
      }
      case Tok::kFunction: {
        Take();
        if (Peek().kind != Tok::kOpen) Fail(Peek().place, "после " + Quoted(t.typed) + " ожидается «(».");
        NodePtr n = Make(Node::kFunction, Closed(Take()));
        n->letter = t.letter;
        return n;
      }
      case Tok::kOpen:
        return Closed(Take());
      default:
        break;
    }
    if (!after) Fail(t.place, "в начале ожидается матрица или число.");
    Fail(t.place, "после " + Quoted(after->typed) + " ожидается матрица или число.");
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// The expression written back as the listing names it: every product with
// "*", brackets only where they are needed.

int Level(const Node& n) {
  // A larger number binds tighter. A fraction stands at 3, below a product, because of its slash:
  // it gets brackets in (1/2)*A and (1/2)^2 but none in det(A) + 1/2.
  switch (n.kind) {
    case Node::kNumber:
      return denominator(n.number) != 1 ? 3 : 10;
    case Node::kSum:
    case Node::kDifference:
      return 2;
    case Node::kProduct:
      return 4;
    case Node::kNegation:
      return 6;
    case Node::kPower:
    case Node::kTranspose:
      return 8;
    default:
      return 10;
  }
}

std::string Text(const Node& n);

std::string Wrapped(const Node& n, int level) {
  // `level` is the least strength that may stand without brackets.
  const std::string text = Text(n);
  return Level(n) >= level ? text : "(" + text + ")";
}

// The right operand of a sum, a difference or a product: a negation in
// brackets too, "A - (-B)".
std::string RightOperand(const Node& n, int level) {
  return n.kind == Node::kNegation ? "(" + Text(n) + ")" : Wrapped(n, level);
}

std::string Text(const Node& n) {
  switch (n.kind) {
    case Node::kNumber:
      return ExactText(n.number);
    case Node::kLetter:
      return std::string(1, n.letter);
    case Node::kSum:
      // The right side must be stronger than the left: a sum there keeps its brackets, since A -
      // (B + E) is not A - B + E. A product asks for 8 on its right, so A*(B*E) also keeps the
      // grouping in which it is computed.
      return Wrapped(*n.left, 2) + " + " + RightOperand(*n.right, 3);
    case Node::kDifference:
      return Wrapped(*n.left, 2) + " - " + RightOperand(*n.right, 3);
    case Node::kProduct:
      return Wrapped(*n.left, 4) + "*" + RightOperand(*n.right, 8);
    case Node::kNegation:
      // A fraction after a minus needs no brackets: -1/2 has the same value either way.
      return "-" + (n.left->kind == Node::kNumber ? Text(*n.left) : Wrapped(*n.left, 8));
    case Node::kPower:
      return Wrapped(*n.left, 10) + "^" + std::to_string(n.exponent);
    case Node::kTranspose:
      return Wrapped(*n.left, 10) + "^T";
    case Node::kFunction:
      return std::string(n.letter == 'd'   ? "det"
                         : n.letter == 'r' ? "rang"
                                           : "tr") +
             "(" + Text(*n.left) + ")";
  }
  return {};
}

bool Names(const Node& n, char letter) {
  if (n.kind == Node::kLetter) return n.letter == letter;
  return (n.left && Names(*n.left, letter)) || (n.right && Names(*n.right, letter));
}

// ---------------------------------------------------------------------------
// The evaluator: exact values, every intermediate added to the solution as
// it is found.

struct Value {
  // kIdentity is k*E before its size is known: it holds only k until a matrix beside it gives the
  // size. 2*E + 3*E thus becomes 5*E without a matrix or a step.
  enum Kind { kNumber, kMatrix, kIdentity } kind;
  Rational number;  // the number; for k*E, k
  ExactMatrix m;
};

std::string SizedName(const std::string& name, const ExactMatrix& m) {
  return name + " (" + Shape(m.Rows(), m.Columns()) + ")";
}

ExactMatrix Transposed(const ExactMatrix& m) {
  ExactMatrix t(m.Columns(), m.Rows());
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) t(c, r) = m(r, c);
  return t;
}

ExactMatrix Identity(int n, const Rational& k) {
  ExactMatrix e(n, n);
  for (int i = 1; i <= n; ++i) e(i, i) = k;
  return e;
}

[[noreturn]] void NoSizeForE() { Fail("размер E не из чего узнать: рядом с ней нет матрицы."); }

// About how many characters the value takes in a listing.
std::size_t Written(const Rational& v) {
  using boost::multiprecision::msb;
  // msb takes only positive numbers, hence abs and the separate case of 0. A decimal digit is
  // about 3.3 bits: 1000 has 10 bits and its denominator 1, so the estimate is 11 * 3 / 10 = 3,
  // plus 3, that is 6.
  const auto bits = [](const auto& n) {
    return n == 0 ? std::size_t{1} : static_cast<std::size_t>(msb(abs(n))) + 1;
  };
  return (bits(numerator(v)) + bits(denominator(v))) * 3 / 10 + 3;
}

std::size_t Written(const ExactMatrix& m) {
  std::size_t sum = 0;
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= m.Columns(); ++c) sum += Written(m(r, c));
  return sum;
}

// A computation of one value: "name = value".
Chain Valued(const std::string& name, const Rational& value) {
  return Chain{name, {Expression::Value(value)}, false};
}

// Evaluates children before their parent, left before right, writing steps to out_ on the way. It
// keeps references to the matrices and the solution, which must outlive it. written_ and
// powerSaid_ hold for the whole listing, so both sides of an equation must go through one object.
class Evaluator {
 public:
  Evaluator(const ExactMatrix& a, const ExactMatrix& b, Solution& out) : a_(a), b_(b), out_(out) {}

  Value Evaluate(const Node& n) {
    switch (n.kind) {
      case Node::kNumber:
        return {Value::kNumber, n.number, {}};
      case Node::kLetter:
        return Letter(n.letter);
      case Node::kSum:
      case Node::kDifference:
        return SumOf(n);
      case Node::kProduct:
        return ProductOf(n);
      case Node::kNegation:
        return Negation(n);
      case Node::kPower:
        return PowerOf(n);
      case Node::kTranspose:
        return TransposeOf(n);
      case Node::kFunction:
        return FunctionOf(n);
    }
    return {};
  }

  // A value that must be a matrix here: E takes the size n × n when one
  // is given, and is shown.
  ExactMatrix Matrix(const Node& n, Value v, int size = 0) {
    // The matrix is moved out of v, so a caller that needs its size must read it before the call
    // or from the result.
    if (v.kind == Value::kMatrix) return std::move(v.m);
    if (v.kind == Value::kIdentity) {
      // Size 0 means that nothing beside E gives one. In A - 2*E with a 3 × 3 A the size is 3, and
      // the matrix with 2 on its diagonal is shown as "2*E".
      if (size == 0) NoSizeForE();
      ExactMatrix e = Identity(size, v.number);
      out_.Show(Text(n), e);
      return e;
    }
    Fail(Text(n) + " — число, а нужна матрица.");
  }

  // The product of two matrices entry by entry, as "A*B точно" computes
  // it: the heading, every entry, then the matrix `name`.
  ExactMatrix Multiply(const ExactMatrix& l, const ExactMatrix& r, const std::string& heading,
                       const std::string& name) {
    // Every entry of l stands in as many lines as r has columns and the
    // other way round, and the products are at least as long again: a
    // listing past its bound is not computed to be thrown away.
    Budget(3 * (static_cast<std::size_t>(r.Columns()) * Written(l) +
                static_cast<std::size_t>(l.Rows()) * Written(r)));
    // For two 2 × 2 matrices of ones, Written gives 4 * 3 = 12 each, so the budget above is
    // charged 3 * (2 * 12 + 2 * 12) = 144 characters. The result is a new matrix, which lets
    // PowerOf assign it over the operand it passed.
    ExactMatrix c(l.Rows(), r.Columns());
    out_.Say(Phrase::kSolutionPart, {heading});
    for (int i = 1; i <= c.Rows(); ++i)
      for (int k = 1; k <= c.Columns(); ++k) out_.Compute(ProductEntry(l, r, i, k, &c(i, k)));
    out_.Show(name, c);
    return c;
  }

  // Goes before Multiply, which tests no sizes itself. Solve does not need it: there the
  // comparisons of P and Q with R make the sizes agree.
  void CheckMultiplies(const std::string& l, const ExactMatrix& lm, const std::string& r,
                       const ExactMatrix& rm) {
    if (lm.Columns() == rm.Rows()) return;
    Fail(SizedName(l, lm) + " и " + SizedName(r, rm) + " нельзя перемножить: у " + l + " " +
         Counted(lm.Columns(), Noun::kColumns) + ", у " + r + " " + Counted(rm.Rows(), Noun::kRows) + ".");
  }

  // The inverse with the steps of A^-1; nullopt, after the steps that say
  // why, when there is none.
  std::optional<ExactMatrix> Inverse(const std::string& name, const ExactMatrix& m) {
    if (m.Rows() != m.Columns())
      Fail("обратная матрица есть только у квадратной, а " + SizedName(name, m) + " не квадратная.");
    if (name == "A") {
      out_.Say(Phrase::kSolutionPart, {"A^-1"});
    } else {
      // WriteInverseSteps calls its matrix A whatever it is given. A matrix of another name is
      // therefore first introduced as A, and its inverse shown once more below under its own name.
      out_.Say(Phrase::kInverseNamedA, {name, name});
    }
    std::optional<ExactMatrix> inverse = WriteInverseSteps(out_, m);
    if (inverse && name != "A") out_.Show(name + "^-1", *inverse);
    return inverse;
  }

 private:
  // Throws ListingTooLong once what is to be written would take the
  // listing past its bound (RunLimits.h), before it is computed.
  void Budget(std::size_t characters) {
    // Sums estimates over the whole evaluation, not the length actually written. Each caller
    // charges its estimate before the work begins.
    written_ += characters;
    if (written_ > kMaxListingBytes) throw ListingTooLong();
  }

  Value Letter(char letter) {
    switch (letter) {
      case 'A':
        return {Value::kMatrix, 0, a_};
      case 'B':
        return {Value::kMatrix, 0, b_};
      case 'E':
        return {Value::kIdentity, 1, {}};
      default:
        Fail("X — неизвестная матрица, она стоит только в уравнении: A*X = B, X*A = B.");
    }
  }

  Value SumOf(const Node& n) {
    const bool subtract = n.kind == Node::kDifference;
    Value l = Evaluate(*n.left);
    Value r = Evaluate(*n.right);
    if (l.kind == Value::kNumber && r.kind == Value::kNumber) {
      const Rational v = subtract ? Rational(l.number - r.number) : Rational(l.number + r.number);
      out_.Compute(Valued(Text(n), v));
      return {Value::kNumber, v, {}};
    }
    if (l.kind == Value::kNumber || r.kind == Value::kNumber) {
      const Node& number = l.kind == Value::kNumber ? *n.left : *n.right;
      Fail(std::string(subtract ? "вычитать" : "складывать") + " матрицу и число " + Text(number) +
           " нельзя; число на диагонали пишется с E: " + Wrapped(number, 4) + "*E.");
    }
    // Two multiples of E need no size: only their numbers are added.
    if (l.kind == Value::kIdentity && r.kind == Value::kIdentity)
      return {Value::kIdentity, subtract ? Rational(l.number - r.number) : Rational(l.number + r.number), {}};
    // At least one side is a matrix here, and its rows give E its size. `square` must run before E
    // is built: a 2 × 3 matrix plus E would otherwise show a 2 × 2 E and then fail with a message
    // about different sizes.
    const int size = l.kind == Value::kMatrix ? l.m.Rows() : r.m.Rows();
    const auto square = [&](const Value& v, const Node& side) {
      if (v.kind == Value::kMatrix && v.m.Rows() != v.m.Columns())
        Fail(SizedName(Text(side), v.m) + " и E нельзя " + (subtract ? "вычесть одну из другой" : "сложить") +
             ": E квадратная, а " + Text(side) + " нет.");
    };
    if (l.kind == Value::kIdentity || r.kind == Value::kIdentity) {
      square(l, *n.left);
      square(r, *n.right);
    }
    const ExactMatrix lm = Matrix(*n.left, std::move(l), size);
    const ExactMatrix rm = Matrix(*n.right, std::move(r), size);
    if (lm.Rows() != rm.Rows() || lm.Columns() != rm.Columns())
      Fail(SizedName(Text(*n.left), lm) + " и " + SizedName(Text(*n.right), rm) + " нельзя " +
           (subtract ? "вычесть одну из другой" : "сложить") + ": у них разные размеры.");
    const std::string name = Text(n);
    ExactMatrix c(lm.Rows(), lm.Columns());
    out_.Say(Phrase::kSolutionPart, {name});
    for (int i = 1; i <= c.Rows(); ++i)
      for (int k = 1; k <= c.Columns(); ++k) out_.Compute(EntrywiseEntry(lm, rm, i, k, subtract, &c(i, k)));
    out_.Show(name, c);
    return {Value::kMatrix, 0, std::move(c)};
  }

  // k*M, M*k or -M entry by entry: "c12 = 2*(-1) = -2", "c12 = -(-1) = 1".
  Value Scaled(const Node& n, const Rational& k, const ExactMatrix& m, bool numberFirst,
               bool negation = false) {
    const std::string name = Text(n);
    Budget(3 * (Written(m) + static_cast<std::size_t>(m.Rows() * m.Columns()) * Written(k)));
    ExactMatrix c(m.Rows(), m.Columns());
    out_.Say(Phrase::kSolutionPart, {name});
    for (int i = 1; i <= c.Rows(); ++i) {
      for (int j = 1; j <= c.Columns(); ++j) {
        c(i, j) = k * m(i, j);
        Term product{false, {Factor::Number(k), Factor::Number(m(i, j))}, {}};
        if (!numberFirst) product.factors = {Factor::Number(m(i, j)), Factor::Number(k)};
        // Only the written form changes, to a sign before the entry; the value is still k * m(i,
        // j), so a call with `negation` has to pass k = -1.
        if (negation) product = Term{true, {Factor::Number(m(i, j))}, {}};
        const Expression written{Expression::Style::kWrittenOut, {product}};
        out_.Compute(Chain{Indexed('c', i, j), {written, Expression::Value(c(i, j))}, false});
      }
    }
    out_.Show(name, c);
    return {Value::kMatrix, 0, std::move(c)};
  }

  Value ProductOf(const Node& n) {
    Value l = Evaluate(*n.left);
    Value r = Evaluate(*n.right);
    if (l.kind == Value::kNumber && r.kind == Value::kNumber) {
      const Rational v = l.number * r.number;
      out_.Compute(Valued(Text(n), v));
      return {Value::kNumber, v, {}};
    }
    // With no matrix on either side and not two numbers, the product is again a multiple of E: 2*E
    // times 3*E is 6*E.
    if (l.kind != Value::kMatrix && r.kind != Value::kMatrix)
      return {Value::kIdentity, l.number * r.number, {}};
    if (l.kind == Value::kNumber) return Scaled(n, l.number, r.m, true);
    if (r.kind == Value::kNumber) return Scaled(n, r.number, l.m, false);
    // On the left E takes the rows of the right matrix, on the right the columns of the left one.
    // lm has to be made first, since the next line reads its columns.
    const ExactMatrix lm = Matrix(*n.left, std::move(l), r.kind == Value::kMatrix ? r.m.Rows() : 0);
    const ExactMatrix rm = Matrix(*n.right, std::move(r), lm.Columns());
    CheckMultiplies(Text(*n.left), lm, Text(*n.right), rm);
    const std::string name = Text(n);
    return {Value::kMatrix, 0, Multiply(lm, rm, name, name)};
  }

  Value Negation(const Node& n) {
    Value x = Evaluate(*n.left);
    if (x.kind != Value::kMatrix) {
      // A typed number such as -3 gets no step of its own, while -det(A) does. For k*E only k
      // changes its sign.
      if (x.kind == Value::kNumber && n.left->kind != Node::kNumber) out_.Compute(Valued(Text(n), -x.number));
      return {x.kind, -x.number, {}};
    }
    return Scaled(n, -1, x.m, true, true);
  }

  // A power of a power grows its numbers twentyfold at each step, and the
  // arithmetic on them far faster than what is written: past this many
  // characters a power is refused at once, long before the listing's
  // bound, rather than computed for hours.
  static constexpr std::size_t kMaxPowerCharacters = 20000;
  void PowerFits(const Node& n, std::size_t characters) {
    if (characters > kMaxPowerCharacters)
      Fail(Text(n) + ": в степени получились бы числа длиннее " + std::to_string(kMaxPowerCharacters) +
           " знаков.");
  }

  Value PowerOf(const Node& n) {
    const int k = n.exponent;
    Value x = Evaluate(*n.left);
    if (x.kind != Value::kMatrix) {
      // Holds for k*E as well: 0*E has no negative power. A zero exponent passes, and the loop
      // below then gives 1 even for 0.
      if (x.number == 0 && k < 0) Fail(Text(n) + ": деление на ноль.");
      PowerFits(n, static_cast<std::size_t>(k < 0 ? -k : k) * Written(x.number));
      Budget(static_cast<std::size_t>(k < 0 ? -k : k) * Written(x.number));
      Rational v = 1;
      // A negative exponent is computed as the positive power and turned over once: 2^-3 gives 8,
      // then 1/8. For k*E raising k is enough, as E to a power is E.
      for (int i = 0; i < (k < 0 ? -k : k); ++i) v *= x.number;
      if (k < 0) v = 1 / v;
      if (x.kind == Value::kNumber) out_.Compute(Valued(Text(n), v));
      return {x.kind, v, {}};
    }
    const std::string base = Wrapped(*n.left, 10);
    const ExactMatrix& m = x.m;
    if (m.Rows() != m.Columns())
      Fail(SizedName(base, m) + " нельзя возвести в степень: матрица не квадратная.");
    // Stands before the inverse is sought, so a singular matrix to the power 0 gives E too.
    if (k == 0) {
      ExactMatrix e = Identity(m.Rows(), 1);
      out_.Show(Text(n) + " = E", e);
      return {Value::kMatrix, 0, std::move(e)};
    }
    if (k == 1) {
      out_.Compute(Chain{Text(n), {Expression::OfName(base)}, false});
      return x;
    }
    ExactMatrix factor = m;
    std::string factorName = base;
    if (k < 0) {
      std::optional<ExactMatrix> inverse = Inverse(base, m);
      if (!inverse) Fail("обратной матрицы к " + base + " нет: её определитель равен 0.");
      factor = std::move(*inverse);
      factorName = base + "^-1";
      // Inverse has already written the matrix under this name, so nothing is left to show.
      if (k == -1) return {Value::kMatrix, 0, std::move(factor)};
    }
    const int times = k < 0 ? -k : k;
    // Each product adds an entry's length and the digits of a sum of n.
    std::size_t longest = 0;
    for (int r = 1; r <= factor.Rows(); ++r)
      for (int c = 1; c <= factor.Columns(); ++c) longest = std::max(longest, Written(factor(r, c)) + 1);
    // Judged from the factor before the first product: if its longest entry is estimated at 6
    // characters, the 20th power is taken as 20 * (6 + 1) = 140.
    PowerFits(n, static_cast<std::size_t>(times) * longest);
    if (!powerSaid_) {
      out_.Say(Phrase::kPowerByProducts);
      powerSaid_ = true;
    }
    const std::string sign = k < 0 ? "^-" : "^";
    ExactMatrix power = factor;
    // One product per step, |k| - 1 in all, so that each power on the way is in the listing: A^-3
    // gives A^-2 = A^-1*A^-1, then A^-3 = A^-2*A^-1.
    for (int j = 2; j <= times; ++j) {
      const std::string previous = j == 2 ? factorName : base + sign + std::to_string(j - 1);
      const std::string name = base + sign + std::to_string(j);
      power = Multiply(power, factor, name + " = " + previous + "*" + factorName, name);
    }
    return {Value::kMatrix, 0, std::move(power)};
  }

  Value TransposeOf(const Node& n) {
    Value x = Evaluate(*n.left);
    if (x.kind == Value::kNumber) Fail("^T — у матрицы, а " + Text(*n.left) + " — число.");
    // k*E equals its own transpose whatever its size.
    if (x.kind == Value::kIdentity) return x;
    ExactMatrix t = Transposed(x.m);
    out_.Show(Text(n), t);
    return {Value::kMatrix, 0, std::move(t)};
  }

  Value FunctionOf(const Node& n) {
    Value x = Evaluate(*n.left);
    const std::string inner = Text(*n.left);
    // tr(E) and rang(E) are the size itself, and inside the brackets nothing gives it. tr(A*E)
    // works, because the product has already made E a matrix.
    if (x.kind == Value::kIdentity) NoSizeForE();
    if (x.kind == Value::kNumber) Fail(Text(n) + ": в скобках нужна матрица, а " + inner + " — число.");
    const ExactMatrix& m = x.m;
    const std::string name = n.left->kind == Node::kLetter ? inner : "(" + inner + ")";
    if (n.letter == 'r') {
      out_.Say(Phrase::kSolutionPart, {"rang " + name});
      // The elimination runs on a copy of the value. A rank exists for every shape, so this case
      // comes before the test for a square matrix.
      ExactMatrix echelon = m;
      const Elimination e = Eliminate(echelon, echelon.Columns(), Reduce::kForward, 0, out_);
      out_.Compute(Valued("rang " + name, e.Rank()));
      return {Value::kNumber, e.Rank(), {}};
    }
    if (m.Rows() != m.Columns())
      Fail(Text(n) + ": " + (n.letter == 'd' ? "определитель" : "след") +
           " есть только у квадратной матрицы, а " + SizedName(inner, m) + " не квадратная.");
    if (n.letter == 'd') return {Value::kNumber, WriteDeterminantSteps(out_, m, name), {}};
    Expression diagonal;
    Rational trace = 0;
    // The diagonal is collected as a sum to be written before its total: for (1 2 / 3 4) the terms
    // are 1 and 4 and the trace is 5.
    for (int i = 1; i <= m.Rows(); ++i) {
      diagonal.terms.push_back(Term{false, {Factor::Number(m(i, i))}, {}});
      trace += m(i, i);
    }
    out_.Compute(Chain{"tr " + name, {diagonal, Expression::Value(trace)}, false});
    return {Value::kNumber, trace, {}};
  }

  const ExactMatrix& a_;
  const ExactMatrix& b_;
  Solution& out_;
  bool powerSaid_ = false;
  std::size_t written_ = 0;
};

// ---------------------------------------------------------------------------
// Equations: P*X*Q = R, P and Q each maybe absent.

struct Equation {
  // Both point into the parsed tree, which must outlive them. Null means that X has no factor on
  // that side, and Solve tests for that all the way through.
  const Node* p = nullptr;
  const Node* q = nullptr;
};

[[noreturn]] void NotAnEquation() {
  Fail(
      "в уравнении неизвестная X стоит слева один раз, умноженная не больше чем на одно выражение с каждой "
      "стороны: A*X = B, X*A = B, A*X*B = E.");
}

Equation SplitEquation(const Node& left) {
  Equation e;
  const Node* x = &left;
  // Products group from the left, so A*X*B is (A*X)*B: B is split off as Q, then A as P. A*B*X
  // gives P = A*B. X*A*B is refused, because X*A is left after B is gone, while X*(A*B) is read.
  if (x->kind == Node::kProduct && !Names(*x->right, 'X')) {
    e.q = x->right.get();
    x = x->left.get();
  }
  if (x->kind == Node::kProduct && !Names(*x->left, 'X')) {
    e.p = x->left.get();
    x = x->right.get();
  }
  if (x->kind != Node::kLetter || x->letter != 'X') NotAnEquation();
  return e;
}

// The one solution of A*X=B as its solution's answer block gives it: the
// matrix X, or for one column "единственное решение" and xk = V; nullopt
// when it has none or many. `answer` is the place of the block's start.
std::optional<ExactMatrix> SolutionOf(const Solution& s, std::size_t answer, int rows) {
  const std::vector<Part>& parts = s.Parts();
  // Also covers a solution without an answer block, for which AnswerStartOf gives the number of
  // parts.
  if (answer + 1 >= parts.size()) return std::nullopt;
  if (const auto* m = std::get_if<MatrixPart>(&parts[answer + 1]); m && m->name == "X") {
    // A family of solutions is shown as X too, but as an ExpressionMatrix; it passes this test by
    // and ends in nullopt.
    if (const auto* x = std::get_if<ExactMatrix>(&m->matrix)) return *x;
  }
  const auto* said = std::get_if<PhrasePart>(&parts[answer + 1]);
  if (!said || said->phrase != Phrase::kOneSolutionAnswer) return std::nullopt;
  ExactMatrix x(rows, 1);
  for (int r = 1; r <= rows; ++r) {
    // Relies on the block's order: after the phrase comes one computation per unknown, x1 first,
    // whose last step is the value. A change to that order in the answer block must be made here
    // too.
    const auto& c = std::get<Computation>(parts[answer + 1 + static_cast<std::size_t>(r)]);
    x(r, 1) = c.chains[0].steps.back().terms[0].factors[0].number;
  }
  return x;
}

std::size_t AnswerStartOf(const Solution& s) {
  // Starts one past the last part, the result when there is no block; of several blocks the last
  // one is taken.
  std::size_t at = s.Parts().size();
  for (std::size_t i = 0; i < s.Parts().size(); ++i)
    if (std::holds_alternative<AnswerStart>(s.Parts()[i])) at = i;
  return at;
}

// An entry of X^T named as X's: x21 is x12 of X. Other names stay.
std::string NameInX(std::string name) {
  // Only x with two digits from 1 to 9 is swapped, so the x2 of a one-column system stays as it
  // is.
  const auto digit = [](char c) { return c >= '1' && c <= '9'; };
  if (name.size() == 3 && name[0] == 'x' && digit(name[1]) && digit(name[2])) std::swap(name[1], name[2]);
  return name;
}

Expression InX(Expression e) {
  for (Term& t : e.terms) {
    for (Factor& f : t.factors)
      if (f.kind == Factor::Kind::kName) f.name = NameInX(f.name);
    if (t.over && t.over->kind == Factor::Kind::kName) t.over->name = NameInX(t.over->name);
  }
  return e;
}

// A part of the answer of A^T*X^T = B^T as the answer of X*A = B says it:
// X^T's family transposed into X with its entries' names, the free
// entries named as X's, "no solution" of the typed equation.
Part OfX(const Part& part, const std::string& equation) {
  if (const auto* m = std::get_if<MatrixPart>(&part); m && m->name == "X") {
    if (const auto* xt = std::get_if<ExpressionMatrix>(&m->matrix)) {
      ExpressionMatrix x(xt->Columns(), xt->Rows());
      // Place and names turn together: 3 - 2*x31 in row 2, column 1 of X^T becomes 3 - 2*x13 in
      // row 1, column 2 of X.
      for (int r = 1; r <= x.Rows(); ++r)
        for (int c = 1; c <= x.Columns(); ++c) x(r, c) = InX((*xt)(c, r));
      MatrixPart named = *m;
      named.matrix = std::move(x);
      return named;
    }
  }
  if (const auto* said = std::get_if<PhrasePart>(&part)) {
    if (said->phrase == Phrase::kEquationNoSolution)
      return PhrasePart{Phrase::kNamedEquationNoSolution, {equation}};
    if (said->phrase == Phrase::kFreeUnknowns) {
      PhrasePart named = *said;
      for (PhraseValue& v : named.values)
        if (auto* names = std::get_if<std::vector<std::string>>(&v.value))
          for (std::string& n : *names) n = NameInX(n);
      return named;
    }
  }
  // Other parts pass unchanged, among them the one that starts the answer block.
  return part;
}

void Answer(Solution& out, const std::string& name, const ExactMatrix& x) {
  out.BeginAnswer();
  out.Show(name, x);
}

// With the needed inverses X is P^-1*R*Q^-1, checked by putting it back. A single factor without
// an inverse goes to Gauss, on the transposes if it stands to the right of X. With no solution or
// many, the answer is in the listing alone and an empty matrix is returned.
ExpressionValue Solve(Evaluator& ev, const Node& left, const Node& right, Solution& out) {
  const Equation eq = SplitEquation(left);
  if (Names(right, 'X')) NotAnEquation();
  // Their kind is unset until Evaluate fills them, so they may be read only behind eq.p and eq.q.
  Value pv, qv;
  if (eq.p) pv = ev.Evaluate(*eq.p);
  if (eq.q) qv = ev.Evaluate(*eq.q);
  Value rv = ev.Evaluate(right);
  const std::string pName = eq.p ? Wrapped(*eq.p, 4) : "";
  const std::string qName = eq.q ? Wrapped(*eq.q, 8) : "";
  const std::string rName = Text(right);
  const auto matrix = [&](const Node* n, Value& v, int size) {
    if (v.kind == Value::kNumber) Fail("в уравнении X умножается на матрицу, а " + Text(*n) + " — число.");
    return ev.Matrix(*n, std::move(v), size);
  };
  int rSize = 0;
  if (eq.p && pv.kind == Value::kMatrix) rSize = pv.m.Rows();
  if (eq.q && qv.kind == Value::kMatrix) {
    if (rSize != 0 && rSize != qv.m.Columns())
      Fail("в " + Text(left) + " = E матрица E квадратная, а у " + pName + " " + Counted(rSize, Noun::kRows) +
           ", у " + qName + " " + Counted(qv.m.Columns(), Noun::kColumns) + ".");
    rSize = qv.m.Columns();
  }
  const ExactMatrix r = ev.Matrix(right, std::move(rv), rSize);
  // R is a matrix by now, so a factor E can take its size from it: the rows for P, the columns for
  // Q.
  const ExactMatrix p = eq.p ? matrix(eq.p, pv, r.Rows()) : ExactMatrix();
  const ExactMatrix q = eq.q ? matrix(eq.q, qv, r.Columns()) : ExactMatrix();
  if (eq.p && p.Rows() != r.Rows())
    Fail("в " + pName + "*X = " + rName + " у " + SizedName(pName, p) + " и " + SizedName(rName, r) +
         " разное число строк.");
  if (eq.q && q.Columns() != r.Columns())
    Fail("в X*" + qName + " = " + rName + " у " + SizedName(qName, q) + " и " + SizedName(rName, r) +
         " разное число столбцов.");
  if (!eq.p && !eq.q) {
    Answer(out, "X", r);
    return r;
  }
  // The inverses, where they exist.
  std::optional<ExactMatrix> pInverse, qInverse;
  const bool pSquare = eq.p && p.Rows() == p.Columns();
  const bool qSquare = eq.q && q.Rows() == q.Columns();
  if (pSquare) pInverse = ev.Inverse(pName, p);
  // When P stands there without an inverse, the equation is refused below, so the steps for Q are
  // not written.
  if (qSquare && (!eq.p || pInverse)) qInverse = ev.Inverse(qName, q);
  if ((!eq.p || pInverse) && (!eq.q || qInverse)) {
    ExactMatrix x;
    if (eq.p && eq.q) {
      const ExactMatrix pr = ev.Multiply(*pInverse, r, pName + "^-1*" + rName, pName + "^-1*" + rName);
      x = ev.Multiply(pr, *qInverse, "X = " + pName + "^-1*" + rName + "*" + qName + "^-1", "X");
    } else if (eq.p) {
      x = ev.Multiply(*pInverse, r, "X = " + pName + "^-1*" + rName, "X");
    } else {
      x = ev.Multiply(r, *qInverse, "X = " + rName + "*" + qName + "^-1", "X");
    }
    // X is put back into the typed equation. With two factors P*X is computed first, and its
    // product with Q is compared with R.
    out.BeginCheck();
    if (eq.p && eq.q) {
      const ExactMatrix px = ev.Multiply(p, x, pName + "*X", pName + "*X");
      WriteProductCheck(out, px, q, r, pName + "*X*" + qName + " = " + rName);
    } else if (eq.p) {
      WriteProductCheck(out, p, x, r, pName + "*X = " + rName);
    } else {
      WriteProductCheck(out, x, q, r, "X*" + qName + " = " + rName);
    }
    Answer(out, "X", x);
    return x;
  }
  const std::string missing = eq.p && !pInverse ? pName : qName;
  const bool square = eq.p && !pInverse ? pSquare : qSquare;
  if (eq.p && eq.q)
    Fail("обратной матрицы к " + missing +
         (square ? " нет: её определитель равен 0" : " нет: матрица не квадратная") + "; уравнение " +
         Text(left) + " = " + rName + " так не решить.");
  out.Say(square ? Phrase::kNoInverseSingularGauss : Phrase::kNoInverseNotSquareGauss, {missing});
  if (eq.p) {
    if (pName != "A" || rName != "B") out.Say(Phrase::kGaussNames, {pName, rName});
    const Solution gauss = MatrixEquationSteps(p, r, out.separator);
    // The appended solution brings its own answer block, so Answer is not called on this path.
    out.Append(gauss);
    const std::optional<ExactMatrix> x = SolutionOf(gauss, AnswerStartOf(gauss), p.Columns());
    return x ? *x : ExactMatrix();
  }
  // X*Q = R is Q^T*X^T = R^T: Gauss on the transposes.
  const ExactMatrix qt = Transposed(q), rt = Transposed(r);
  const std::string rtName = Wrapped(right, 10) + "^T";
  out.Say(Phrase::kByTransposes, {"X*" + qName + " = " + rName, qName + "^T*X^T = " + rtName});
  out.Show(qName + "^T", qt);
  out.Show(rtName, rt);
  out.Say(Phrase::kGaussNamesTransposed, {qName + "^T", rtName});
  const Solution gauss = MatrixEquationSteps(qt, rt, out.separator);
  const std::size_t answer = AnswerStartOf(gauss);
  // X^T has as many rows as Q. For a 2 × 3 Q and a 4 × 3 R, Q^T is 3 × 2 and R^T 3 × 4, so X^T is
  // 2 × 4 and X 4 × 2.
  const std::optional<ExactMatrix> xt = SolutionOf(gauss, answer, q.Rows());
  if (!xt) {
    // The steps name X^T's entries; the answer is X's: the family's X
    // transposed, each entry's name with it, and "no solution" said of the
    // equation as it was typed.
    for (std::size_t i = 0; i < answer; ++i) out.Add(gauss.Parts()[i]);
    out.Say(Phrase::kTransposedColumns);
    for (std::size_t i = answer; i < gauss.Parts().size(); ++i)
      out.Add(OfX(gauss.Parts()[i], "X*" + qName + " = " + rName));
    return ExactMatrix();
  }
  // Copying stops before the block that answers for X^T; Answer writes the one for X below.
  for (std::size_t i = 0; i < answer; ++i) out.Add(gauss.Parts()[i]);
  out.Show("X^T", *xt);
  const ExactMatrix x = Transposed(*xt);
  out.Show("X = (X^T)^T", x);
  Answer(out, "X", x);
  return x;
}

struct Parsed {
  NodePtr left;
  NodePtr right;  // an equation's right side
};

Parsed Parse(std::string_view text) {
  std::vector<Char> chars = Decode(text);
  // Comes before the parser, whose calls nest as deep as the brackets and signs in the text, so
  // the limit on length bounds the recursion too.
  if (chars.size() > static_cast<std::size_t>(kMaxExpressionLength))
    throw CalcError("Выражение длиннее " + std::to_string(kMaxExpressionLength) + " знаков: в нём " +
                    std::to_string(chars.size()) + ".");
  Parsed p;
  p.left = Parser(Tokenizer(std::move(chars)).Tokens()).Parse(p.right);
  if (!p.right && Names(*p.left, 'X'))
    Fail("X — неизвестная матрица, она стоит только в уравнении: A*X = B, X*A = B.");
  return p;
}

ExpressionValue Run(std::string_view text, const ExactMatrix& a, const ExactMatrix& b, Solution& out) {
  const Parsed p = Parse(text);
  out.Say(Phrase::kExpression, {Text(*p.left) + (p.right ? " = " + Text(*p.right) : "")});
  for (const auto& [letter, m] : {std::pair<char, const ExactMatrix*>{'A', &a}, {'B', &b}}) {
    // Only a matrix the text names is shown and has to be non-empty: a formula in B alone works
    // with an empty A.
    if (!Names(*p.left, letter) && !(p.right && Names(*p.right, letter))) continue;
    if (m->Rows() == 0 || m->Columns() == 0)
      Fail(std::string("матрица ") + letter + " пуста (строк: " + std::to_string(m->Rows()) +
           ", столбцов: " + std::to_string(m->Columns()) + ").");
    out.Show(std::string(1, letter), *m);
  }
  Evaluator ev(a, b, out);
  if (p.right) return Solve(ev, *p.left, *p.right, out);
  Value v = ev.Evaluate(*p.left);
  const std::string name = Text(*p.left);
  // A whole formula such as E or 2*E ends here, with no matrix that could give the size.
  if (v.kind == Value::kIdentity) NoSizeForE();
  if (v.kind == Value::kNumber) {
    out.BeginAnswer();
    out.Compute(Chain{name, {Expression::Value(v.number)}, true});
    return v.number;
  }
  Answer(out, name, v.m);
  return std::move(v.m);
}

}  // namespace

// CalcError and ListingTooLong are not caught here: a refused text gives the caller an exception
// and no partial solution.
Solution ExpressionSteps(std::string_view text, const ExactMatrix& a, const ExactMatrix& b, char separator) {
  Solution out;
  out.separator = separator;
  out.endsWhenTooLong = true;
  Run(text, a, b, out);
  return out;
}

// Builds the same listing and drops it, so the value comes by the same path as the steps. The
// budget for the listing therefore holds here too, and an equation with no solution or many gives
// an empty matrix.
ExpressionValue EvaluateExpression(std::string_view text, const ExactMatrix& a, const ExactMatrix& b) {
  Solution out;
  return Run(text, a, b, out);
}

bool ExpressionReads(std::string_view text, char letter) {
  try {
    // A text that parses is judged by its tree, so the e inside det(A) does not count as the
    // matrix E.
    const Parsed p = Parse(text);
    return Names(*p.left, letter) || (p.right && Names(*p.right, letter));
  } catch (const CalcError&) {
    // Read as far as it goes: the letter anywhere in what is typed so far.
    for (const Char& c : Decode(text))
      if (MatrixLetter(c.code) == letter) return true;
    return false;
  }
}

// Says only that something other than spaces was typed, not that it can be read as a formula.
bool IsExpressionText(std::string_view text) {
  for (const Char& c : Decode(text))
    if (!IsSpace(c.code)) return true;
  return false;
}

bool IsUnknownWord(std::string_view text) {
  std::vector<Char> chars = Decode(text);
  while (!chars.empty() && IsSpace(chars.back().code)) chars.pop_back();
  std::size_t begin = 0;
  while (begin < chars.size() && IsSpace(chars[begin].code)) ++begin;
  // A single letter does not count as a word, even an unknown one.
  if (chars.size() - begin < 2) return false;
  for (std::size_t k = begin; k < chars.size(); ++k)
    if (!IsLetter(chars[k].code)) return false;
  // Letters alone read as an expression only as matrices and functions.
  try {
    // Only the split into tokens is tried, not the grammar: AB passes, and so does det without its
    // bracket, while abc stops at c and is a word.
    Tokenizer(std::move(chars)).Tokens();
    return false;
  } catch (const CalcError&) {
    return true;
  }
}

}  // namespace core
