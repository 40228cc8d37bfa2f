// Saving on systems without drive letters: POSIX file calls, errno's
// messages, and drive C as the home folder.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "AnswerFile.h"
#include "AnswerFile_p.h"

namespace ui {

namespace {

// How long a save waits for another copy's save into the same file.
constexpr int kLockWaitMs = 5000;

// The file at `path` opened for appending and locked against the saves of
// other copies, its length as the lock found it, and whether this save
// created it. A lock held longer than kLockWaitMs fails with EBUSY.
// Opened without blocking: a FIFO with no reader must not hang the window.
// Such an open fails with ENXIO, as it does for a socket; both are refused
// as a device is.
struct LockedFile {
  int fd = -1;
  off_t length = 0;
  bool created = false;
};

LockedFile OpenLocked(const std::string& path) {
  // Another copy may create or remove the file between two calls here; a
  // few tries see it settled.
  for (int tries = 1;; ++tries) {
    const bool lastTry = tries >= 100;
    LockedFile file;
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    file.fd = open(path.c_str(), kFlags);
    if (file.fd < 0 && errno == ENOENT) {
      file.fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
      file.created = file.fd >= 0;
      // Made by another copy meanwhile, or a link to no file yet, which
      // the last try follows.
      if (file.fd < 0 && errno == EEXIST) {
        if (!lastTry) continue;
        file.fd = open(path.c_str(), kFlags | O_CREAT, 0666);
      }
    }
    if (file.fd < 0) FailWith(errno == ENXIO ? EACCES : errno);
    const auto failAndClose = [&file](int error) {
      close(file.fd);
      FailWith(error);
    };
    // Only a regular file takes the answer: never a device, a FIFO or a
    // socket.
    struct stat info {};
    if (fstat(file.fd, &info) != 0) failAndClose(errno);
    if (!S_ISREG(info.st_mode)) failAndClose(EACCES);
    const int flags = fcntl(file.fd, F_GETFL);
    if (flags < 0 || fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) failAndClose(errno);
    // An advisory lock for the whole save: another copy saving into the
    // same file waits for this one, and a length put back never cuts into
    // its answer.
    for (int waited = 0; flock(file.fd, LOCK_EX | LOCK_NB) != 0; waited += 10) {
      if (errno != EWOULDBLOCK && errno != EINTR) failAndClose(errno);
      if (waited >= kLockWaitMs) failAndClose(EBUSY);
      usleep(10 * 1000);
    }
    // The file the lock was waited for may be gone meanwhile: a copy whose
    // save failed removes the file it created.
    struct stat there {};
    if (fstat(file.fd, &info) != 0) failAndClose(errno);
    if (!lastTry &&
        (stat(path.c_str(), &there) != 0 || there.st_dev != info.st_dev || there.st_ino != info.st_ino)) {
      close(file.fd);
      continue;
    }
    file.length = info.st_size;
    return file;
  }
}

}  // namespace

void AppendText(const std::string& path, const std::string& text) {
  const LockedFile file = OpenLocked(path);
  // A failed save leaves the file as it was: its old length put back, or
  // the file it created removed (where no other copy has saved into it
  // before this one got the lock), before the lock is let go.
  const auto undoAndFail = [&](int error) {
    if (file.created && file.length == 0) {
      unlink(path.c_str());
    } else {
      while (ftruncate(file.fd, file.length) != 0 && errno == EINTR) {
      }
    }
    close(file.fd);
    FailWith(error);
  };
  // The whole save in one write, where the system takes it so. A short
  // write (a full disk) is retried for the rest, which then reports the
  // reason.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(file.fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      undoAndFail(errno);
    }
    if (written == 0) undoAndFail(ENOSPC);
    done += static_cast<std::size_t>(written);
  }
  if (close(file.fd) != 0 && errno != EINTR) FailWith(errno);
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
  // A NUL would end the name there: the file would be another one.
  if (drive.find('\0') != std::string::npos || rest.find('\0') != std::string::npos) FailWith(EINVAL);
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
