#include "standard_error.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void openClosedStandardStreams() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    // The lowest free number, which is this one.
    const int opened = open("/dev/null", O_RDWR);
    if (opened != descriptor && opened >= 0) close(opened);
  }
}

// A pipe opened again through /proc is a new opening of the same pipe, with
// flags of its own. With no reader left, opening it for writing fails, and
// the shared opening stays (its writes fail, SIGPIPE being ignored).
void writeToPipeWithoutBlocking() {
  struct stat status = {};
  if (fstat(STDERR_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (own < 0) return;
  dup2(own, STDERR_FILENO);  // (the copy is not closed on exec: it is standard error)
  close(own);
}

}  // namespace

void prepareStandardError() {
  openClosedStandardStreams();
  signal(SIGPIPE, SIG_IGN);
  writeToPipeWithoutBlocking();
}
