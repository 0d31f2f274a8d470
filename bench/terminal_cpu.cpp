// The real terminal platform on a pseudo-terminal: the CPU time the program uses while it waits
// 10 seconds for a key and while Rufus types a 200-character line, and how closely the typing
// keeps to the sum of its delays. A second thread plays the terminal emulator: it reads and drops
// everything the program writes, and presses the key. The program's own thread is measured
// (RUSAGE_THREAD), so the emulator's reading is not counted.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/random_index.h"
#include "common/state.h"
#include "console/type_line.h"
#include "lifecycle/bar_scene.h"
#include "platform/console.h"
#include "platform/terminal_platform.h"

namespace {

using namespace snug;
using Clock = std::chrono::steady_clock;
constexpr int wait_seconds = 10;

double thread_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The platform as the console sees it, adding up the waits asked for.
class SummingPlatform : public platform::Platform {
 public:
  explicit SummingPlatform(platform::Platform& real) : real_(real) {}
  platform::ScreenCells& cells() override { return real_.cells(); }
  uint16_t crt_port() const override { return real_.crt_port(); }
  void present(int column, int row) override { real_.present(column, row); }
  int read_key() override { return real_.read_key(); }
  void wait_ms(unsigned milliseconds) override {
    waited_ms += milliseconds;
    real_.wait_ms(milliseconds);
  }
  void beep() override { real_.beep(); }
  platform::LocalTime now() override { return real_.now(); }
  uint32_t ticks() override { return real_.ticks(); }
  void notice(const std::string& text) override { real_.notice(text); }
  unsigned long long waited_ms = 0;

 private:
  platform::Platform& real_;
};

// Reads and drops what the program writes until told to stop.
void drain(int master, const std::atomic<bool>& stop, std::atomic<size_t>& bytes) {
  char buffer[4096];
  while (!stop) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) bytes += size_t(n);
  }
}

}  // namespace

int main() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return 1;
  std::atomic<bool> stop{false};
  std::atomic<size_t> written{0};
  std::thread emulator(drain, master, std::cref(stop), std::ref(written));

  std::string error;
  auto terminal = platform::open_terminal_platform_on(slave, slave, true, error);
  if (!terminal) {
    std::fprintf(stderr, "no terminal platform: %s\n", error.c_str());
    stop = true;
    emulator.join();
    return 1;
  }
  SummingPlatform platform(*terminal);
  platform::Console console(platform);
  lifecycle::draw_bar_scene(platform.cells());
  console.present();

  // Waiting for a key.
  std::thread presser([master] {
    std::this_thread::sleep_for(std::chrono::seconds(wait_seconds));
    if (write(master, "x", 1) != 1) std::abort();
  });
  double cpu = thread_cpu_seconds();
  Clock::time_point start = Clock::now();
  const int key = console.getch();
  double wall = seconds_since(start);
  cpu = thread_cpu_seconds() - cpu;
  presser.join();
  std::printf("waiting for a key: %.3f s wall, %.6f s CPU: %.4f %% of wall time (key %d)\n", wall,
              cpu, 100 * cpu / wall, key);

  // Typing a 200-character line at 90 ms a character, with blinks and pauses after spaces.
  std::string line;
  while (line.size() < 200) line += "a quiet evening by the fire ";
  line.resize(199);
  line += '.';
  seed_random(2026);
  console.window(48, 2, 79, 9);
  const auto blink = [&platform](int16_t closed) { lifecycle::blink(platform.cells(), closed); };
  const size_t written_before = written;
  cpu = thread_cpu_seconds();
  start = Clock::now();
  console::type_line(console, line, 90, blink);
  console.present();
  wall = seconds_since(start);
  cpu = thread_cpu_seconds() - cpu;
  const double delays = double(platform.waited_ms) / 1000;
  std::printf("typing 200 characters: %.3f s wall, %.6f s CPU: %.4f %% of wall time\n", wall, cpu,
              100 * cpu / wall);
  std::printf("pacing: the delays add up to %.3f s (200 x 90 ms and %.3f s of pauses); wall time "
              "is %+.3f %% of that\n",
              delays, delays - 18.0, 100 * (wall - delays) / delays);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::printf("(%zu bytes reached the terminal while typing)\n", written - written_before);

  terminal->restore();
  stop = true;
  emulator.join();
  close(slave);
  close(master);
  return 0;
}
