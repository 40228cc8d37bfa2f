#include "AnswerFile.h"

#include <cstddef>
#include <utility>

#include "AnswerFile_p.h"

namespace ui {

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace

void FailWith(int systemError) { throw FileError(FileErrorMessage(systemError)); }

bool IsLatinLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

std::string LatinDrive(const std::string& drive) {
  static const std::pair<const char*, const char*> kLookalikes[] = {
      {"А", "A"}, {"В", "B"}, {"С", "C"}, {"Е", "E"}, {"Н", "H"}, {"К", "K"}, {"М", "M"}, {"О", "O"},
      {"Р", "P"}, {"Т", "T"}, {"Х", "X"}, {"а", "a"}, {"в", "b"}, {"с", "c"}, {"е", "e"}, {"н", "h"},
      {"к", "k"}, {"м", "m"}, {"о", "o"}, {"р", "p"}, {"т", "t"}, {"х", "x"},
  };
  for (const auto& [cyrillic, latin] : kLookalikes)
    if (drive == cyrillic) return latin;
  return drive;
}

bool SplitWholePath(const std::string& typed, std::string& drive, std::string& rest) {
  const std::size_t colon = typed.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || colon + 1 >= typed.size()) return false;
  if (typed[colon + 1] != '\\' && typed[colon + 1] != '/') return false;
  const std::string letter = LatinDrive(typed.substr(0, colon));
  if (letter.size() != 1 || !IsLatinLetter(letter[0])) return false;
  drive = letter;
  rest = typed.substr(colon + 2);
  return true;
}

void AppendLines(const std::string& path, const std::vector<std::string>& lines) {
  AppendText(path, Joined(lines));
}

}  // namespace ui
