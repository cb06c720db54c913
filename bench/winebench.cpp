// winebench: the Windows program's figures as far as Wine shows them. The
// .exe runs under Wine on a pseudo-terminal read through libvterm, as in the
// Windows end-to-end tests. Every figure is Wine's: its start-up, and the
// bytes of its own translation of the console's cells into terminal
// sequences; a Windows console draws neither way.
//
//   winebench [--quick]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "editor_screens.h"
#include "pty_harness.h"
#include "wine_editor.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

pty::Options Options(const std::string& directory) {
  pty::Options options;
  options.program = HUE_WINE_RUN;
  options.args = {HUE_WINDOWS_EXE};
  options.env["HUE_WINEPREFIX"] = HUE_WINEPREFIX;
  options.working_directory = directory;
  return options;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 3 : 10;
  const int steps = quick ? 5 : 20;

  // Start-up: from the spawn of Wine to every cell of the start-up screen.
  std::vector<double> startup;
  std::vector<double> first_bytes;
  for (int run = 0; run <= runs; ++run) {
    pty::TempDir dir;
    const auto start = Clock::now();
    pty::Session s(Options(dir.path()));
    if (!s.WaitFor([&] { return e2e::StartupCellDiff(s, true).empty(); }, e2e::kWineDeadline)) {
      std::fprintf(stderr, "winebench: no start-up screen\n%s", s.Dump().c_str());
      return 1;
    }
    // The first run warms the Wine prefix and its server; it is not counted.
    if (run > 0) {
      startup.push_back(Ms(Clock::now() - start));
      first_bytes.push_back(static_cast<double>(s.bytes_read()));
    }
    s.Key(VTERM_KEY_ESCAPE);
    s.WaitExit(e2e::kWineDeadline);
  }

  // Bytes per Down step from grid row 0, until the bar shows on its new row
  // and the output has been quiet for 50 ms.
  std::vector<double> down_bytes;
  {
    pty::TempDir dir;
    pty::Session s(Options(dir.path()));
    s.WaitFor([&] { return e2e::StartupCellDiff(s, true).empty(); }, e2e::kWineDeadline);
    for (int step = 1; step <= steps && step <= 34; ++step) {
      const std::uint64_t before = s.bytes_read();
      s.Key(VTERM_KEY_DOWN);
      const int row = 8 + step;
      if (!s.WaitFor([&] { return e2e::ShowsAttributeAt(s, 73, row, e2e::kBarLook); },
                     e2e::kWineDeadline)) {
        std::fprintf(stderr, "winebench: the bar never reached row %d\n", row);
        return 1;
      }
      s.Drain(milliseconds(500), milliseconds(50));
      down_bytes.push_back(static_cast<double>(s.bytes_read() - before));
    }
    s.Key(VTERM_KEY_ESCAPE);
    s.WaitExit(e2e::kWineDeadline);
  }

  // The console window closed after an edit (the test build's '#' calls the
  // control handler as the system does): from then until the process has
  // ended with AutoSave.Col written. Windows ends a program that takes
  // longer than 5 s.
  std::vector<double> close_ms;
  for (int run = 0; run < runs; ++run) {
    pty::TempDir dir;
    pty::Options options = Options(dir.path());
    options.args = {HUE_WINDOWS_PLANTED_EDITOR};
    pty::Session s(options);
    s.WaitFor([&] { return e2e::StartupCellDiff(s, true).empty(); }, e2e::kWineDeadline);
    s.Key(VTERM_KEY_ENTER);
    s.Key(VTERM_KEY_UP);
    s.Key(VTERM_KEY_ENTER);
    if (!s.WaitForText(8, 73, " 8", e2e::kWineDeadline)) {
      std::fprintf(stderr, "winebench: the edit never showed\n%s", s.Dump().c_str());
      return 1;
    }
    const auto closed = Clock::now();
    s.Char('#');
    const auto status = s.WaitExit(e2e::kWineDeadline);
    const double spent = Ms(Clock::now() - closed);
    if (!status || status->AsShellStatus() != 129 || !pty::ReadFile(dir.File("AutoSave.Col"))) {
      std::fprintf(stderr, "winebench: no autosave after closing the window\n");
      return 1;
    }
    close_ms.push_back(spent);
  }

  using bench::Max;
  using bench::Median;
  using bench::Min;
  std::printf("Measured under Wine (wine64 on a pseudo-terminal), not on Windows:\n");
  std::printf("  start-up to every cell   median %.0f ms (min %.0f, max %.0f; %zu runs)\n",
              Median(startup), Min(startup), Max(startup), startup.size());
  std::printf("  first-frame bytes        median %.0f B\n", Median(first_bytes));
  std::printf("  bytes per Down step      median %.0f B (min %.0f, max %.0f; %zu steps)\n",
              Median(down_bytes), Min(down_bytes), Max(down_bytes), down_bytes.size());
  std::printf("  window closed to autosaved and ended  median %.0f ms (max %.0f; %zu runs)\n",
              Median(close_ms), Max(close_ms), close_ms.size());
  return 0;
}
