// One clock and one descriptor wait for the transports of our platform layers (the socket layer
// under the HTTP port, the Diameter peer's TCP connection).
#ifndef PLATFORM_IO_CLOCK_HH
#define PLATFORM_IO_CLOCK_HH

#include <poll.h>
#include <time.h>

#include <cerrno>

namespace io_clock {

// Seconds on the monotonic clock.
inline double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

// Waits until the descriptor can be read (or written); false once the deadline has passed. A
// failing poll counts as ready: the caller's next read or write reports the error.
inline bool wait_ready(int fd, bool for_write, double deadline) {
  for (;;) {
    const double left = deadline - now();
    if (left <= 0) return false;
    pollfd p = {fd, (short)(for_write ? POLLOUT : POLLIN), 0};
    const int r = poll(&p, 1, (int)(left * 1000) + 1);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return true;
  }
}

}  // namespace io_clock

#endif
