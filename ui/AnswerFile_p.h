// What the two systems' halves of AnswerFile share: AnswerFile_unix.cpp and
// AnswerFile_win.cpp each hold one system's file calls and path rules.
#pragma once

#include <string>

namespace ui {

// Throws the FileError of an error of the operating system.
[[noreturn]] void FailWith(int systemError);

bool IsLatinLetter(char ch);

// The key of a drive letter types a Cyrillic letter on the Russian layout;
// those that look like Latin letters stand for them ("С" is drive C).
std::string LatinDrive(const std::string& drive);

// A whole path pasted into the path box: a drive letter (or its Cyrillic
// look-alike), ":" and a "\" or "/". Gives the Latin drive letter and
// what follows the slash.
bool SplitWholePath(const std::string& typed, std::string& drive, std::string& rest);

// Appends the text to the file as one write, creating the file if it is
// missing; see AppendLines.
void AppendText(const std::string& path, const std::string& text);

}  // namespace ui
