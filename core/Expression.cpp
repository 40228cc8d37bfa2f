#include "Expression.h"

#include <memory>
#include <optional>
#include <vector>

#include "Elimination.h"
#include "ExactOperations.h"
#include "NumberText.h"
#include "Operations.h"

namespace core {
namespace {

// ---------------------------------------------------------------------------
// The text, one character (code point) at a time, each with its UTF-8 bytes
// as typed so that a message quotes it as the user sees it.

struct Char {
  char32_t code;
  std::string typed;
};

std::vector<Char> Decode(std::string_view text) {
  std::vector<Char> chars;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = length == 1   ? byte
                    : length == 2 ? (byte & 0x1F)
                    : length == 3 ? (byte & 0x0F)
                                  : (byte & 0x07);
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next >> 6) == 0x2;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      chars.push_back({0xFFFD, std::string(text.substr(i, 1))});
      ++i;
      continue;
    }
    chars.push_back({code, std::string(text.substr(i, static_cast<std::size_t>(length)))});
    i += static_cast<std::size_t>(length);
  }
  return chars;
}

[[noreturn]] void Fail(int place, const std::string& what) {
  throw CalcError("Выражение, знак " + std::to_string(place) + ": " + what);
}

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

bool IsLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x400 && c <= 0x4FF) ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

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

struct Token {
  Tok kind;
  int place;          // from 1
  std::string typed;  // as typed, for the messages
  Rational number;
  char letter = 0;  // A, B, E, X; for a function 'd', 'r', 't'
  int exponent = 0;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::vector<Char> chars) : c_(std::move(chars)) {}

  std::vector<Token> Tokens() {
    std::vector<Token> tokens;
    for (;;) {
      while (i_ < c_.size() && IsSpace(c_[i_].code)) ++i_;
      if (i_ == c_.size()) {
        tokens.push_back({Tok::kEnd, Place(), "", 0});
        return tokens;
      }
      tokens.push_back(Next());
    }
  }

 private:
  int Place() const { return static_cast<int>(i_) + 1; }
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

  Token Number() {
    const std::size_t begin = i_;
    Token t{Tok::kNumber, Place(), "", 0};
    std::string numerator;
    t.number = ReadDecimal(numerator);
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
      if (q == 0) Fail(place, "деление на ноль.");
      t.number /= q;
    }
    t.typed = TypedFrom(begin);
    return t;
  }

  // After "^": T, an integer with its sign, or one in brackets.
  Token Power() {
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

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // The expression, or an equation's two sides (`right` set).
  NodePtr Parse(NodePtr& right) {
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
        left = Make(Node::kProduct, std::move(left), Power(nullptr));
      } else if (next == Tok::kNumber) {
        Fail(Peek().place, "перед " + Quoted(Peek().typed) + " нет знака действия: нужен «+», «-» или «*».");
      } else {
        return left;
      }
    }
  }

  NodePtr Unary(const Token* after) {
    if (Peek().kind == Tok::kMinus) {
      const Token& minus = Take();
      return Make(Node::kNegation, Unary(&minus));
    }
    return Power(after);
  }

  NodePtr Power(const Token* after) {
    NodePtr base = Primary(after);
    while (Peek().kind == Tok::kPower || Peek().kind == Tok::kTranspose) {
      const Token& power = Take();
      base = Make(power.kind == Tok::kPower ? Node::kPower : Node::kTranspose, std::move(base));
      base->exponent = power.exponent;
    }
    return base;
  }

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
      return Wrapped(*n.left, 2) + " + " + RightOperand(*n.right, 3);
    case Node::kDifference:
      return Wrapped(*n.left, 2) + " - " + RightOperand(*n.right, 3);
    case Node::kProduct:
      return Wrapped(*n.left, 4) + "*" + RightOperand(*n.right, 8);
    case Node::kNegation:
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
// The evaluator: exact values, every intermediate written as it is found.

struct Value {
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

class Evaluator {
 public:
  Evaluator(const ExactMatrix& a, const ExactMatrix& b, char separator, Lines& out)
      : a_(a), b_(b), separator_(separator), out_(out) {}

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
  // is given, and is written out.
  ExactMatrix Matrix(const Node& n, Value v, int size = 0) {
    if (v.kind == Value::kMatrix) return std::move(v.m);
    if (v.kind == Value::kIdentity) {
      if (size == 0) NoSizeForE();
      ExactMatrix e = Identity(size, v.number);
      out_.push_back(Text(n) + " =");
      WriteMatrix(out_, e);
      return e;
    }
    Fail(Text(n) + " — число, а нужна матрица.");
  }

  // The product of two matrices entry by entry, as "A*B точно" writes it:
  // the heading, every entry, then `name =` and the rows.
  ExactMatrix Multiply(const ExactMatrix& l, const ExactMatrix& r, const std::string& heading,
                       const std::string& name) {
    ExactMatrix c(l.Rows(), r.Columns());
    out_.push_back(heading + ":");
    for (int i = 1; i <= c.Rows(); ++i)
      for (int k = 1; k <= c.Columns(); ++k) out_.push_back(ProductEntryText(l, r, i, k, &c(i, k)));
    out_.push_back(name + " =");
    WriteMatrix(out_, c);
    return c;
  }

  void CheckMultiplies(const std::string& l, const ExactMatrix& lm, const std::string& r,
                       const ExactMatrix& rm) {
    if (lm.Columns() == rm.Rows()) return;
    Fail(SizedName(l, lm) + " и " + SizedName(r, rm) + " нельзя перемножить: у " + l + " " +
         Counted(lm.Columns(), "столбец", "столбца", "столбцов") + ", у " + r + " " +
         Counted(rm.Rows(), "строка", "строки", "строк") + ".");
  }

  // The inverse with the steps of A^-1; nullopt, after the steps that say
  // why, when there is none.
  std::optional<ExactMatrix> Inverse(const std::string& name, const ExactMatrix& m) {
    if (m.Rows() != m.Columns())
      Fail("обратная матрица есть только у квадратной, а " + SizedName(name, m) + " не квадратная.");
    if (name == "A") {
      out_.push_back("A^-1:");
    } else {
      out_.push_back(name + "^-1: в шагах обратной матрицы " + name + " названа A.");
    }
    std::optional<ExactMatrix> inverse = WriteInverseSteps(out_, m, separator_);
    if (inverse && name != "A") {
      out_.push_back(name + "^-1 =");
      WriteMatrix(out_, *inverse);
    }
    return inverse;
  }

  const ExactMatrix& a_;
  const ExactMatrix& b_;
  char separator_;
  Lines& out_;

 private:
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

  void WriteNumber(const Node& n, const Rational& value) {
    out_.push_back(Text(n) + " = " + ExactText(value));
  }

  Value SumOf(const Node& n) {
    const bool subtract = n.kind == Node::kDifference;
    Value l = Evaluate(*n.left);
    Value r = Evaluate(*n.right);
    if (l.kind == Value::kNumber && r.kind == Value::kNumber) {
      const Rational v = subtract ? Rational(l.number - r.number) : Rational(l.number + r.number);
      WriteNumber(n, v);
      return {Value::kNumber, v, {}};
    }
    if (l.kind == Value::kNumber || r.kind == Value::kNumber) {
      const Node& number = l.kind == Value::kNumber ? *n.left : *n.right;
      Fail(std::string(subtract ? "вычитать" : "складывать") + " матрицу и число " + Text(number) +
           " нельзя; число на диагонали пишется с E: " + Wrapped(number, 4) + "*E.");
    }
    if (l.kind == Value::kIdentity && r.kind == Value::kIdentity)
      return {Value::kIdentity, subtract ? Rational(l.number - r.number) : Rational(l.number + r.number), {}};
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
    out_.push_back(name + ":");
    for (int i = 1; i <= c.Rows(); ++i)
      for (int k = 1; k <= c.Columns(); ++k) out_.push_back(EntrywiseText(lm, rm, i, k, subtract, &c(i, k)));
    out_.push_back(name + " =");
    WriteMatrix(out_, c);
    return {Value::kMatrix, 0, std::move(c)};
  }

  // k*M or M*k entry by entry: "c12 = 2*(-1) = -2".
  Value Scaled(const Node& n, const Rational& k, const ExactMatrix& m, bool numberFirst) {
    const std::string name = Text(n);
    ExactMatrix c(m.Rows(), m.Columns());
    out_.push_back(name + ":");
    for (int i = 1; i <= c.Rows(); ++i) {
      for (int j = 1; j <= c.Columns(); ++j) {
        c(i, j) = k * m(i, j);
        const std::string product = numberFirst ? FactorText(k) + "*" + FactorText(m(i, j))
                                                : FactorText(m(i, j)) + "*" + FactorText(k);
        out_.push_back(Indexed('c', i, j) + " = " + product + " = " + ExactText(c(i, j)));
      }
    }
    out_.push_back(name + " =");
    WriteMatrix(out_, c);
    return {Value::kMatrix, 0, std::move(c)};
  }

  Value ProductOf(const Node& n) {
    Value l = Evaluate(*n.left);
    Value r = Evaluate(*n.right);
    if (l.kind == Value::kNumber && r.kind == Value::kNumber) {
      const Rational v = l.number * r.number;
      WriteNumber(n, v);
      return {Value::kNumber, v, {}};
    }
    if (l.kind == Value::kIdentity && r.kind == Value::kIdentity)
      return {Value::kIdentity, l.number * r.number, {}};
    if (l.kind == Value::kNumber && r.kind == Value::kIdentity)
      return {Value::kIdentity, l.number * r.number, {}};
    if (l.kind == Value::kIdentity && r.kind == Value::kNumber)
      return {Value::kIdentity, l.number * r.number, {}};
    if (l.kind == Value::kNumber) return Scaled(n, l.number, r.m, true);
    if (r.kind == Value::kNumber) return Scaled(n, r.number, l.m, false);
    const ExactMatrix lm = Matrix(*n.left, std::move(l), r.kind == Value::kMatrix ? r.m.Rows() : 0);
    const ExactMatrix rm = Matrix(*n.right, std::move(r), lm.Columns());
    CheckMultiplies(Text(*n.left), lm, Text(*n.right), rm);
    const std::string name = Text(n);
    return {Value::kMatrix, 0, Multiply(lm, rm, name, name)};
  }

  Value Negation(const Node& n) {
    Value x = Evaluate(*n.left);
    if (x.kind != Value::kMatrix) {
      if (x.kind == Value::kNumber && n.left->kind != Node::kNumber) WriteNumber(n, -x.number);
      return {x.kind, -x.number, {}};
    }
    const std::string name = Text(n);
    ExactMatrix c(x.m.Rows(), x.m.Columns());
    out_.push_back(name + ":");
    for (int i = 1; i <= c.Rows(); ++i) {
      for (int j = 1; j <= c.Columns(); ++j) {
        c(i, j) = -x.m(i, j);
        out_.push_back(Indexed('c', i, j) + " = -" + FactorText(x.m(i, j)) + " = " + ExactText(c(i, j)));
      }
    }
    out_.push_back(name + " =");
    WriteMatrix(out_, c);
    return {Value::kMatrix, 0, std::move(c)};
  }

  Value PowerOf(const Node& n) {
    const int k = n.exponent;
    Value x = Evaluate(*n.left);
    if (x.kind != Value::kMatrix) {
      if (x.number == 0 && k < 0) Fail(Text(n) + ": деление на ноль.");
      Rational v = 1;
      for (int i = 0; i < (k < 0 ? -k : k); ++i) v *= x.number;
      if (k < 0) v = 1 / v;
      if (x.kind == Value::kNumber) WriteNumber(n, v);
      return {x.kind, v, {}};
    }
    const std::string base = Wrapped(*n.left, 10);
    const ExactMatrix& m = x.m;
    if (m.Rows() != m.Columns())
      Fail(SizedName(base, m) + " нельзя возвести в степень: матрица не квадратная.");
    if (k == 0) {
      out_.push_back(Text(n) + " = E =");
      ExactMatrix e = Identity(m.Rows(), 1);
      WriteMatrix(out_, e);
      return {Value::kMatrix, 0, std::move(e)};
    }
    if (k == 1) {
      out_.push_back(Text(n) + " = " + base);
      return x;
    }
    ExactMatrix factor = m;
    std::string factorName = base;
    if (k < 0) {
      std::optional<ExactMatrix> inverse = Inverse(base, m);
      if (!inverse) Fail("обратной матрицы к " + base + " нет: её определитель равен 0.");
      factor = std::move(*inverse);
      factorName = base + "^-1";
      if (k == -1) return {Value::kMatrix, 0, std::move(factor)};
    }
    const int times = k < 0 ? -k : k;
    if (!powerSaid_) {
      out_.push_back("Степень считается умножениями: M^k = M^(k-1)*M, каждое записано.");
      powerSaid_ = true;
    }
    const std::string sign = k < 0 ? "^-" : "^";
    ExactMatrix power = factor;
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
    if (x.kind == Value::kIdentity) return x;
    ExactMatrix t = Transposed(x.m);
    out_.push_back(Text(n) + " =");
    WriteMatrix(out_, t);
    return {Value::kMatrix, 0, std::move(t)};
  }

  Value FunctionOf(const Node& n) {
    Value x = Evaluate(*n.left);
    const std::string inner = Text(*n.left);
    if (x.kind == Value::kIdentity) NoSizeForE();
    if (x.kind == Value::kNumber) Fail(Text(n) + ": в скобках нужна матрица, а " + inner + " — число.");
    const ExactMatrix& m = x.m;
    const std::string name = n.left->kind == Node::kLetter ? inner : "(" + inner + ")";
    if (n.letter == 'r') {
      out_.push_back("rang " + name + ":");
      ExactMatrix echelon = m;
      const Elimination e = Eliminate(echelon, echelon.Columns(), Reduce::kForward, 0, out_);
      out_.push_back("rang " + name + " = " + std::to_string(e.Rank()));
      return {Value::kNumber, e.Rank(), {}};
    }
    if (m.Rows() != m.Columns())
      Fail(Text(n) + ": " + (n.letter == 'd' ? "определитель" : "след") +
           " есть только у квадратной матрицы, а " + SizedName(inner, m) + " не квадратная.");
    if (n.letter == 'd') return {Value::kNumber, WriteDeterminantSteps(out_, m, name, separator_), {}};
    std::string terms;
    Rational trace = 0;
    for (int i = 1; i <= m.Rows(); ++i) {
      if (i > 1) terms += " + ";
      terms += SummandText(m(i, i));
      trace += m(i, i);
    }
    out_.push_back("tr " + name + " = " + terms + " = " + ExactText(trace));
    return {Value::kNumber, trace, {}};
  }

  bool powerSaid_ = false;
};

// ---------------------------------------------------------------------------
// Equations: P*X*Q = R, P and Q each maybe absent.

struct Equation {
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

// A written matrix read back: the rows after line `from`.
ExactMatrix ReadRows(const Lines& lines, std::size_t from, int columns) {
  std::vector<std::vector<Rational>> rows;
  for (std::size_t i = from; i < lines.size() && lines.IsMatrixRow(i); ++i) {
    rows.emplace_back();
    std::string_view line = lines[i];
    while (!line.empty()) {
      const std::size_t begin = line.find_first_not_of(' ');
      if (begin == std::string_view::npos) break;
      const std::size_t end = line.find(' ', begin);
      rows.back().push_back(ParseExact(line.substr(begin, end - begin)));
      line = end == std::string_view::npos ? std::string_view() : line.substr(end);
    }
  }
  ExactMatrix m(static_cast<int>(rows.size()), columns);
  for (int r = 1; r <= m.Rows(); ++r)
    for (int c = 1; c <= columns && c <= static_cast<int>(rows[r - 1].size()); ++c)
      m(r, c) = rows[r - 1][c - 1];
  return m;
}

// The one solution of a listing of A*X=B, read from its answer block
// ("Ответ: X =" and the rows, or "Ответ: единственное решение" and
// "xk = V" for one column); nullopt when it has none or many. `answer` is
// the index of the block's first line.
std::optional<ExactMatrix> SolutionOf(const Lines& lines, std::size_t answer, int rows, int columns) {
  if (lines[answer] == "Ответ: X =") return ReadRows(lines, answer + 1, columns);
  if (lines[answer] != "Ответ: единственное решение") return std::nullopt;
  ExactMatrix x(rows, 1);
  for (int r = 1; r <= rows; ++r) {
    const std::string& line = lines[answer + static_cast<std::size_t>(r)];
    const std::size_t begin = line.find(" = ") + 3;
    x(r, 1) = ParseExact(line.substr(begin, line.find(" ~ ") - begin));
  }
  return x;
}

std::size_t AnswerBlock(const Lines& lines) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("Ответ:", 0) == 0) at = i;
  return at;
}

void AppendUpTo(Lines& out, const Lines& from, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    if (from.IsMatrixRow(i)) {
      out.PushMatrixRow(from[i]);
    } else {
      out.push_back(from[i]);
    }
  }
}

void WriteAnswer(Lines& out, const std::string& name, const ExactMatrix& x) {
  out.push_back("Ответ: " + name + " =");
  WriteMatrix(out, x);
}

ExpressionValue Solve(Evaluator& ev, const Node& left, const Node& right, Lines& out) {
  const Equation eq = SplitEquation(left);
  if (Names(right, 'X')) NotAnEquation();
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
      Fail("в " + Text(left) + " = E матрица E квадратная, а у " + pName + " " +
           Counted(rSize, "строка", "строки", "строк") + ", у " + qName + " " +
           Counted(qv.m.Columns(), "столбец", "столбца", "столбцов") + ".");
    rSize = qv.m.Columns();
  }
  const ExactMatrix r = ev.Matrix(right, std::move(rv), rSize);
  const ExactMatrix p = eq.p ? matrix(eq.p, pv, r.Rows()) : ExactMatrix();
  const ExactMatrix q = eq.q ? matrix(eq.q, qv, r.Columns()) : ExactMatrix();
  if (eq.p && p.Rows() != r.Rows())
    Fail("в " + pName + "*X = " + rName + " у " + SizedName(pName, p) + " и " + SizedName(rName, r) +
         " разное число строк.");
  if (eq.q && q.Columns() != r.Columns())
    Fail("в X*" + qName + " = " + rName + " у " + SizedName(qName, q) + " и " + SizedName(rName, r) +
         " разное число столбцов.");
  if (!eq.p && !eq.q) {
    WriteAnswer(out, "X", r);
    return r;
  }
  // The inverses, where they exist.
  std::optional<ExactMatrix> pInverse, qInverse;
  const bool pSquare = eq.p && p.Rows() == p.Columns();
  const bool qSquare = eq.q && q.Rows() == q.Columns();
  if (pSquare) pInverse = ev.Inverse(pName, p);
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
    out.push_back("Проверка:");
    if (eq.p && eq.q) {
      const ExactMatrix px = ev.Multiply(p, x, pName + "*X", pName + "*X");
      WriteProductCheck(out, px, q, r, pName + "*X*" + qName + " = " + rName);
    } else if (eq.p) {
      WriteProductCheck(out, p, x, r, pName + "*X = " + rName);
    } else {
      WriteProductCheck(out, x, q, r, "X*" + qName + " = " + rName);
    }
    WriteAnswer(out, "X", x);
    return x;
  }
  const std::string missing = eq.p && !pInverse ? pName : qName;
  const bool square = eq.p && !pInverse ? pSquare : qSquare;
  if (eq.p && eq.q)
    Fail("обратной матрицы к " + missing +
         (square ? " нет: её определитель равен 0" : " нет: матрица не квадратная") + "; уравнение " +
         Text(left) + " = " + rName + " так не решить.");
  out.push_back("Обратной матрицы к " + missing +
                (square ? " нет (её определитель равен 0)" : " нет (матрица не квадратная)") +
                ": решаем методом Гаусса, как A*X=B.");
  if (eq.p) {
    if (pName != "A" || rName != "B")
      out.push_back("В шагах метода Гаусса A = " + pName + ", B = " + rName + ".");
    const Lines gauss = MatrixEquationSteps(p, r, ev.separator_);
    out.Append(gauss);
    const std::optional<ExactMatrix> x = SolutionOf(gauss, AnswerBlock(gauss), p.Columns(), r.Columns());
    return x ? *x : ExactMatrix();
  }
  // X*Q = R is Q^T*X^T = R^T: Gauss on the transposes.
  const ExactMatrix qt = Transposed(q), rt = Transposed(r);
  out.push_back("X*" + qName + " = " + rName + " ⇔ " + qName + "^T*X^T = " + Wrapped(right, 10) + "^T:");
  out.push_back(qName + "^T =");
  WriteMatrix(out, qt);
  out.push_back(Wrapped(right, 10) + "^T =");
  WriteMatrix(out, rt);
  out.push_back("В шагах метода Гаусса A = " + qName + "^T, B = " + Wrapped(right, 10) + "^T, X = X^T.");
  const Lines gauss = MatrixEquationSteps(qt, rt, ev.separator_);
  const std::size_t answer = AnswerBlock(gauss);
  const std::optional<ExactMatrix> xt = SolutionOf(gauss, answer, q.Rows(), r.Rows());
  if (!xt) {
    out.Append(gauss);
    out.push_back("Столбцы X^T — строки X.");
    return ExactMatrix();
  }
  AppendUpTo(out, gauss, answer);
  out.push_back("X^T =");
  WriteMatrix(out, *xt);
  const ExactMatrix x = Transposed(*xt);
  out.push_back("X = (X^T)^T =");
  WriteMatrix(out, x);
  WriteAnswer(out, "X", x);
  return x;
}

struct Parsed {
  NodePtr left;
  NodePtr right;  // an equation's right side
};

Parsed Parse(std::string_view text) {
  std::vector<Char> chars = Decode(text);
  if (chars.size() > static_cast<std::size_t>(kMaxExpressionLength))
    throw CalcError("Выражение длиннее " + std::to_string(kMaxExpressionLength) + " знаков: в нём " +
                    std::to_string(chars.size()) + ".");
  Parsed p;
  p.left = Parser(Tokenizer(std::move(chars)).Tokens()).Parse(p.right);
  if (!p.right && Names(*p.left, 'X'))
    Fail("X — неизвестная матрица, она стоит только в уравнении: A*X = B, X*A = B.");
  return p;
}

ExpressionValue Run(std::string_view text, const ExactMatrix& a, const ExactMatrix& b, char separator,
                    Lines& out) {
  const Parsed p = Parse(text);
  out.push_back("Выражение: " + Text(*p.left) + (p.right ? " = " + Text(*p.right) : ""));
  for (const auto& [letter, m] : {std::pair<char, const ExactMatrix*>{'A', &a}, {'B', &b}}) {
    if (!Names(*p.left, letter) && !(p.right && Names(*p.right, letter))) continue;
    if (m->Rows() == 0 || m->Columns() == 0)
      Fail(std::string("матрица ") + letter + " пуста (строк: " + std::to_string(m->Rows()) +
           ", столбцов: " + std::to_string(m->Columns()) + ").");
    out.push_back(std::string(1, letter) + " =");
    WriteMatrix(out, *m);
  }
  Evaluator ev(a, b, separator, out);
  if (p.right) return Solve(ev, *p.left, *p.right, out);
  Value v = ev.Evaluate(*p.left);
  const std::string name = Text(*p.left);
  if (v.kind == Value::kIdentity) NoSizeForE();
  if (v.kind == Value::kNumber) {
    out.push_back("Ответ: " + name + " = " + ValueText(v.number, separator));
    return v.number;
  }
  WriteAnswer(out, name, v.m);
  return std::move(v.m);
}

}  // namespace

Lines ExpressionSteps(std::string_view text, const ExactMatrix& a, const ExactMatrix& b, char separator) {
  Lines out;
  Run(text, a, b, separator, out);
  return out;
}

ExpressionValue EvaluateExpression(std::string_view text, const ExactMatrix& a, const ExactMatrix& b) {
  Lines out;
  return Run(text, a, b, ',', out);
}

bool ExpressionReads(std::string_view text, char letter) {
  try {
    const Parsed p = Parse(text);
    return Names(*p.left, letter) || (p.right && Names(*p.right, letter));
  } catch (const CalcError&) {
    // Read as far as it goes: the letter anywhere in what is typed so far.
    for (const Char& c : Decode(text))
      if (MatrixLetter(c.code) == letter) return true;
    return false;
  }
}

bool IsExpressionText(std::string_view text) {
  for (const Char& c : Decode(text))
    if (!IsSpace(c.code)) return true;
  return false;
}

}  // namespace core
