// Appending the answer's lines to a text file, and where the typed path
// leads. The only file system code of the program; errors come back as the
// messages the user reads ("Invalid filename", "I/O error 28"). Each
// system's half is a file of its own (AnswerFile_unix.cpp,
// AnswerFile_win.cpp) beside the part they share.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace ui {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message for an error of the operating system (errno, or on Windows
// the system's own error code).
std::string FileErrorMessage(int systemError);

// The path typed as drive letter, ":\" and the rest. A Cyrillic drive
// letter that looks like a Latin one (the Russian layout's "С") is that
// Latin letter, and a whole path pasted into the rest ("C:\Users\...\a.txt")
// is used whatever the drive holds. On Windows the path is then used as it
// stands, apart from quotes around a pasted path; a network path
// (\\server\share\...) is one too; a ":" anywhere but right after the
// drive letter throws "Invalid filename" (on NTFS it would name a hidden
// stream). Where the file system has no drive letters, a rest that begins
// with "/" is a whole path of its own; otherwise drive "C" (or "c") is the
// home folder and every "\" of the rest is a "/", and any other drive does
// not exist and throws "Invalid filename". A ":" is an ordinary character
// there. A NUL anywhere throws "Invalid filename" on either system.
std::string ResolveSavePath(const std::string& drive, const std::string& rest, const std::string& home);

// The home folder as the environment names it, byte for byte, whatever its
// encoding (HOME; the user's entry in the password database where HOME is
// empty). Empty on Windows, where no path is resolved against it.
std::string HomeFolder();

// The user's Documents folder (the known folder, wherever it has been
// redirected) in UTF-8, where the system has one for a first save: on
// Windows; empty elsewhere.
std::string DocumentsFolder();

// Appends each line and a CR LF to the file, creating it if it is missing,
// as one write of the whole text. Only a regular file is written: anything
// else (a device, a FIFO, a socket) is refused at once with "File access
// denied", and nothing waits for a reader. The file is locked while the
// save writes (an advisory lock on Unix-like systems, its whole range on
// Windows): a save of another copy into the same file waits for it, up to
// five seconds. Every call is checked; a failure throws FileError and
// leaves the file exactly as it was: its old length put back, or a file
// the save created removed.
void AppendLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace ui
