// startup_probe PROGRAM: starts PROGRAM on the X display, prints the
// milliseconds from exec until its first window is mapped, then, once it
// has been idle for a second, its VmRSS and VmHWM in kB, and ends it with
// SIGTERM. Output: "<ms> <rss_kb> <hwm_kb>".
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  double ms = -1;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (ms < 0) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        break;
      }
    }
    if (ms >= 0) break;
    if (poll(&fd, 1, 10000) <= 0) {
      std::fprintf(stderr, "no window was mapped within 10 s\n");
      kill(pid, SIGKILL);
      return 1;
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long rss = StatusKb(pid, "VmRSS");
  const long hwm = StatusKb(pid, "VmHWM");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("%.1f %ld %ld\n", ms, rss, hwm);
  return 0;
}
