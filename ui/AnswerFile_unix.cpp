// Saving on systems without drive letters: POSIX file calls, errno's
// messages, and drive C as the home folder.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "AnswerFile.h"
#include "AnswerFile_p.h"

namespace ui {

void AppendText(const std::string& path, const std::string& text) {
  // Without blocking: a FIFO with no reader must not hang the window. Such
  // an open fails with ENXIO, as it does for a socket; both are refused.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) FailWith(errno == ENXIO ? EACCES : errno);
  auto failAndClose = [fd](int error) {
    close(fd);
    FailWith(error);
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
  if (close(fd) != 0 && errno != EINTR) FailWith(errno);
}

std::string FileErrorMessage(int e) {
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
  return "I/O error " + std::to_string(e);
}

std::string ResolveSavePath(const std::string& drive, const std::string& rest, const std::string& home) {
  std::string typed = rest;
  // A path pasted from a file manager is used as it stands.
  if (!typed.empty() && typed.front() == '/') return typed;
  std::string letter = LatinDrive(drive);
  std::string pastedRest;
  if (SplitWholePath(typed, letter, pastedRest)) typed = pastedRest;
  if (letter != "C" && letter != "c") FailWith(ENOENT);
  // Only the typed part is in Windows' spelling; the home folder's own path
  // is used as it stands, whatever characters it holds.
  for (char& ch : typed)
    if (ch == '\\') ch = '/';
  return home + "/" + typed;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return "/";
}

std::string DocumentsFolder() { return {}; }

}  // namespace ui
