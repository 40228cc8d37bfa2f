// Starts the program, waits until its main window has settled, and reads
// that window's outer rectangle as Windows has it (GetWindowRect, and the
// visible frame through DWM where DWM gives it) beside the work area
// (SystemParametersInfo SPI_GETWORKAREA and the monitor's work area) and the
// taskbar. Writes what it read to OUT, with a last line "PASS" when the
// whole frame lies inside both work areas at the expected DPI, else "FAIL:"
// and why; then closes the program. In physical pixels: the helper is DPI
// aware, as the program is.
//   FrameInWorkArea.exe OUT EXPECTED_DPI PROGRAM.exe
#include <dwmapi.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process && IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

std::string Text(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld,%ld to %ld,%ld (%ld x %ld)", r.left, r.top, r.right, r.bottom,
                r.right - r.left, r.bottom - r.top);
  return text;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 2;
  const long expectedDpi = std::strtol(argv[2], nullptr, 10);
  SetProcessDPIAware();

  std::string command = std::string("\"") + argv[3] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(out, "FAIL: the program did not start (error %lu)\n", GetLastError());
    std::fclose(out);
    return 1;
  }
  auto finish = [&](int status) {
    std::fclose(out);
    return status;
  };
  auto end = [&]() {
    // Closed as a user closes it; ended where it does not go.
    Search search{process.dwProcessId, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  };

  // The main window shown, then its rectangle unchanged for two seconds, and
  // no sooner than five seconds after it showed.
  Search search{process.dwProcessId, nullptr};
  for (int waited = 0; !search.found && waited < 120000; waited += 100) {
    Sleep(100);
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  }
  if (!search.found) {
    std::fprintf(out, "FAIL: no window of the program showed within two minutes\n");
    end();
    return finish(1);
  }
  const HWND window = search.found;
  RECT outer{};
  GetWindowRect(window, &outer);
  for (int waited = 0, still = 0; waited < 60000 && (waited < 5000 || still < 2000); waited += 100) {
    Sleep(100);
    RECT now{};
    GetWindowRect(window, &now);
    still = Same(now, outer) ? still + 100 : 0;
    outer = now;
  }

  RECT visible = outer;
  const bool dwm =
      DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof visible) == S_OK;
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  RECT workArea{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  HDC screen = GetDC(nullptr);
  const long dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  RECT bar{};
  if (taskbar) GetWindowRect(taskbar, &bar);

  std::fprintf(out, "dpi: %ld\n", dpi);
  std::fprintf(out, "screen: %s\n", Text(monitor.rcMonitor).c_str());
  std::fprintf(out, "work area (SPI_GETWORKAREA): %s\n", Text(workArea).c_str());
  std::fprintf(out, "work area (monitor): %s\n", Text(monitor.rcWork).c_str());
  if (taskbar && IsWindowVisible(taskbar))
    std::fprintf(out, "taskbar: %s\n", Text(bar).c_str());
  else
    std::fprintf(out, "taskbar: none\n");
  std::fprintf(out, "window (GetWindowRect): %s\n", Text(outer).c_str());
  if (dwm)
    std::fprintf(out, "window (DWMWA_EXTENDED_FRAME_BOUNDS): %s\n", Text(visible).c_str());
  else
    std::fprintf(out, "window (DWMWA_EXTENDED_FRAME_BOUNDS): not given\n");
  std::fprintf(out, "client area: %s\n", Text(client).c_str());

  int status = 0;
  if (dpi != expectedDpi) {
    std::fprintf(out, "FAIL: the screen is at %ld DPI, not %ld\n", dpi, expectedDpi);
    status = 1;
  } else if (!Inside(outer, workArea) || !Inside(outer, monitor.rcWork) || !Inside(visible, monitor.rcWork)) {
    std::fprintf(out, "FAIL: the frame leaves the work area\n");
    status = 1;
  } else {
    std::fprintf(out, "PASS\n");
  }
  end();
  return finish(status);
}
