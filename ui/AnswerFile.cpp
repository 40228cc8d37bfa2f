#include "AnswerFile.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ui {
namespace {

[[noreturn]] void Fail(int error) { throw FileError(FileErrorMessage(error)); }

bool IsLatinLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// The key of a drive letter types a Cyrillic letter on the Russian layout;
// those that look like Latin letters stand for them ("С" is drive C).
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

// A whole path pasted into the path box: a drive letter (or its Cyrillic
// look-alike), ":" and a "\" or "/". Gives the Latin drive letter and
// what follows the slash.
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

#ifdef _WIN32

std::wstring Wide(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
  return wide;
}

void AppendText(const std::string& path, const std::string& text) {
  // Appending only: every write goes to the end of the file, whoever else
  // writes to it. Others may read and write it meanwhile, as with any text
  // file opened for appending.
  HANDLE file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(static_cast<int>(GetLastError()));
  // A device, a pipe or a console is no place for the answer.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail(ERROR_ACCESS_DENIED);
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) {
      const int error = static_cast<int>(GetLastError());
      CloseHandle(file);
      Fail(error ? error : ERROR_HANDLE_DISK_FULL);
    }
    done += written;
  }
  if (!CloseHandle(file)) Fail(static_cast<int>(GetLastError()));
}

#else

void AppendText(const std::string& path, const std::string& text) {
  // Without blocking: a FIFO with no reader must not hang the window. Such
  // an open fails with ENXIO, as it does for a socket; both are refused.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) Fail(errno == ENXIO ? EACCES : errno);
  auto failAndClose = [fd](int error) {
    close(fd);
    Fail(error);
  };
  // Only a regular file takes the answer: never a device, a FIFO or a socket.
  struct stat info {};
  if (fstat(fd, &info) != 0) failAndClose(errno);
  if (!S_ISREG(info.st_mode)) failAndClose(EACCES);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) failAndClose(errno);
  // The whole save in one write: two programs appending to the same file at
  // once never mix inside one save. A short write (a full disk) is retried
  // for the rest, which then reports the reason.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      failAndClose(errno);
    }
    if (written == 0) failAndClose(ENOSPC);
    done += static_cast<std::size_t>(written);
  }
  if (close(fd) != 0 && errno != EINTR) Fail(errno);
}

#endif

}  // namespace

std::string FileErrorMessage(int e) {
#ifdef _WIN32
  switch (e) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: break;
  }
#else
  switch (e) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return "File access denied";
    default:
      break;
  }
#endif
  return "I/O error " + std::to_string(e);
}

std::string ResolveSavePath(const std::string& drive, const std::string& rest, const std::string& home) {
  std::string typed = rest;
#ifdef _WIN32
  (void)home;
  // Explorer's "Copy as path" puts the path in quotes, which no Windows
  // name may hold.
  if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"') typed = typed.substr(1, typed.size() - 2);
  std::string path;
  std::string pastedDrive;
  std::string pastedRest;
  if (typed.rfind("\\\\", 0) == 0 || typed.rfind("//", 0) == 0)
    path = typed;  // a network path, \\server\share\...
  else if (SplitWholePath(typed, pastedDrive, pastedRest))
    path = pastedDrive + ":\\" + pastedRest;
  else
    path = LatinDrive(drive) + ":\\" + typed;
  // A ":" anywhere but right after the drive letter names a hidden stream
  // of another file on NTFS ("C:\a:b.txt" writes into a stream of "a"),
  // where nobody finds the answer again.
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == ':' && !(i == 1 && IsLatinLetter(path[0]))) Fail(ERROR_PATH_NOT_FOUND);
  return path;
#else
  // A path pasted from a file manager is used as it stands.
  if (!typed.empty() && typed.front() == '/') return typed;
  std::string letter = LatinDrive(drive);
  std::string pastedRest;
  if (SplitWholePath(typed, letter, pastedRest)) typed = pastedRest;
  if (letter != "C" && letter != "c") Fail(ENOENT);
  // Only the typed part is in Windows' spelling; the home folder's own path
  // is used as it stands, whatever characters it holds.
  for (char& ch : typed)
    if (ch == '\\') ch = '/';
  return home + "/" + typed;
#endif
}

std::string HomeFolder() {
#ifdef _WIN32
  return {};
#else
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return "/";
#endif
}

void AppendLines(const std::string& path, const std::vector<std::string>& lines) { AppendText(path, Joined(lines)); }

}  // namespace ui
