#include "AnswerFile.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <stdlib.h>  // _doserrno
#include <windows.h>
#endif

namespace ui {
namespace {

#ifdef _WIN32
std::FILE* OpenForAppend(const std::string& path) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
  return _wfopen(wide.c_str(), L"ab");
}
// The system's own error code of the last failed call.
int LastError() { return static_cast<int>(_doserrno ? _doserrno : GetLastError()); }
#else
std::FILE* OpenForAppend(const std::string& path) { return std::fopen(path.c_str(), "ab"); }
int LastError() { return errno; }
#endif

[[noreturn]] void Fail(int error) { throw FileError(FileErrorMessage(error)); }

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
      return "File access denied";
    default:
      break;
  }
#endif
  return "I/O error " + std::to_string(e);
}

std::string ResolveSavePath(const std::string& drive, const std::string& rest, const std::string& home) {
#ifdef _WIN32
  (void)home;
  return drive + ":\\" + rest;
#else
  if (drive != "C" && drive != "c") throw FileError(FileErrorMessage(ENOENT));
  // Only the typed part is in Windows' spelling; the home folder's own path
  // is used as it stands, whatever characters it holds.
  std::string typed = rest;
  for (char& ch : typed)
    if (ch == '\\') ch = '/';
  return home + "/" + typed;
#endif
}

void AppendLines(const std::string& path, const std::vector<std::string>& lines) {
  errno = 0;
  std::FILE* file = OpenForAppend(path);
  if (!file) Fail(LastError());
  auto failAndClose = [file] {
    const int error = LastError();
    std::fclose(file);
    Fail(error);
  };
  for (const std::string& line : lines) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) failAndClose();
    if (std::fwrite("\r\n", 1, 2, file) != 2) failAndClose();
  }
  if (std::fflush(file) != 0) failAndClose();
  if (std::fclose(file) != 0) Fail(LastError());
}

}  // namespace ui
