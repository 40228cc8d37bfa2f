// startup_probe PROGRAM [ARGS...]: starts PROGRAM on the X display and
// measures what a person sees: the milliseconds from exec until its first
// top-level window is mapped, and until that window's contents are first
// painted (the first XDamage report on it after the mapping). Once the
// program has been idle for a second it prints the CPU time it has used
// (ms, all threads), VmRSS and VmHWM (kB), then ends it with SIGTERM.
// Output: "<mapped_ms> <painted_ms> <cpu_ms> <rss_kb> <hwm_kb>".
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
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

// CPU time of the process, all its threads, in milliseconds: the
// scheduler's own nanosecond count (the first field of each thread's
// schedstat), finer than the clock ticks of /proc/PID/stat.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double ns = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      double runtime = 0;
      if (schedstat >> runtime) ns += runtime;
    }
    closedir(dir);
  }
  return ns / 1e6;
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
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const auto since = [&start] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  // Every top-level window gets a damage watch as soon as it exists, so
  // that no drawing after its mapping can be missed.
  std::set<Window> watched;
  Window mappedWindow = 0;
  double mapped = -1;
  double painted = -1;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (painted < 0) {
    while (XPending(display) && painted < 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
        XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        watched.insert(event.xcreatewindow.window);
      } else if (event.type == MapNotify && mapped < 0 && watched.count(event.xmap.window)) {
        mapped = since();
        mappedWindow = event.xmap.window;
      } else if (event.type == damageEvent + XDamageNotify) {
        const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
        if (mapped >= 0 && damage->drawable == mappedWindow) painted = since();
        XDamageSubtract(display, damage->damage, None, None);
      }
    }
    if (painted >= 0) break;
    if (poll(&fd, 1, 10000) <= 0) {
      std::fprintf(stderr, "no window was %s within 10 s\n", mapped < 0 ? "mapped" : "painted");
      kill(pid, SIGKILL);
      return 1;
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double cpu = CpuMs(pid);
  const long rss = StatusKb(pid, "VmRSS");
  const long hwm = StatusKb(pid, "VmHWM");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("%.1f %.1f %.0f %ld %ld\n", mapped, painted, cpu, rss, hwm);
  return 0;
}
