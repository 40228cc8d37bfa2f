// Saving on Windows: the system's file calls and error codes, paths used as
// typed, and the user's Documents folder for the first save.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstddef>

#include "AnswerFile.h"
#include "AnswerFile_p.h"

namespace ui {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
  return wide;
}

std::string Narrow(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace

void AppendText(const std::string& path, const std::string& text) {
  // Others may read and write the file meanwhile, as with any text file
  // opened for appending; write access, not only appending, so that a
  // failed save can put the old length back.
  const std::wstring wide = Wide(path);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) FailWith(static_cast<int>(GetLastError()));
  const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  const auto failAndClose = [file](int error) {
    CloseHandle(file);
    FailWith(error);
  };
  // A device, a pipe or a console is no place for the answer.
  if (GetFileType(file) != FILE_TYPE_DISK) failAndClose(ERROR_ACCESS_DENIED);
  // The whole range locked for the save: a save of another copy into the
  // same file waits for this one, and a length put back never cuts into
  // its answer.
  OVERLAPPED whole{};
  for (int waited = 0;
       !LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole);
       waited += 10) {
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) failAndClose(static_cast<int>(error));
    if (waited >= 5000) failAndClose(ERROR_LOCK_VIOLATION);
    Sleep(10);
  }
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(file, &length)) failAndClose(static_cast<int>(GetLastError()));
  // Every write at the end of the file, under the lock.
  if (!SetFilePointerEx(file, length, nullptr, FILE_BEGIN)) failAndClose(static_cast<int>(GetLastError()));
  // A failed save leaves the file as it was: its old length put back, or
  // the file it created removed (where no other copy has saved into it
  // before this one got the lock).
  const auto undoAndFail = [&](int error) {
    SetFilePointerEx(file, length, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    if (created && length.QuadPart == 0) DeleteFileW(wide.c_str());
    FailWith(error);
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) {
      const int error = static_cast<int>(GetLastError());
      undoAndFail(error ? error : ERROR_HANDLE_DISK_FULL);
    }
    done += written;
  }
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  if (!CloseHandle(file)) FailWith(static_cast<int>(GetLastError()));
}

std::string FileErrorMessage(int e) {
  switch (e) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    default:
      break;
  }
  return "I/O error " + std::to_string(e);
}

// No path is resolved against the home folder here.
std::string ResolveSavePath(const std::string& drive, const std::string& rest, const std::string& /*home*/) {
  // A NUL would end the name there: the file would be another one.
  if (drive.find('\0') != std::string::npos || rest.find('\0') != std::string::npos)
    FailWith(ERROR_PATH_NOT_FOUND);
  std::string typed = rest;
  // Explorer's "Copy as path" puts the path in quotes, which no Windows
  // name may hold.
  if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"')
    typed = typed.substr(1, typed.size() - 2);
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
    if (path[i] == ':' && !(i == 1 && IsLatinLetter(path[0]))) FailWith(ERROR_PATH_NOT_FOUND);
  return path;
}

std::string HomeFolder() { return {}; }

std::string DocumentsFolder() {
  PWSTR path = nullptr;
  std::string documents;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) documents = Narrow(path);
  CoTaskMemFree(path);
  return documents;
}

}  // namespace ui
