#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// How a process ended: it exited with a status, or a signal killed it.
struct ProcessEnd {
  enum class How { exited, killedBySignal };
  How how = How::exited;
  int number = 0;  // the exit status, or the signal's number

  static ProcessEnd exitedWith(int status) { return {How::exited, status}; }
  friend bool operator==(const ProcessEnd&, const ProcessEnd&) = default;
};

// "exited with status 1", "killed by signal 6 (Aborted)".
std::string describe(const ProcessEnd& end);
inline std::ostream& operator<<(std::ostream& out, const ProcessEnd& end) { return out << describe(end); }

// The first line of `standardError` that belongs to a sanitizer's report
// (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer), or "" if
// there is none.
std::string sanitizerReportIn(const std::string& standardError);

// What the program's standard error is.
enum class StandardError {
  captured,           // a file of this object's, read by standardError()
  closed,             // no descriptor 2 at all
  fullPipe,           // a pipe already full, whose reader never reads
  pipeWithoutReader,  // a pipe whose read end is closed
};

// How the program is started: its standard error, the variables of its
// environment to set (with a value) or to remove (without one), and its
// arguments after its name.
struct Launch {
  StandardError standardError = StandardError::captured;
  std::map<std::string, std::optional<std::string>> environment;
  std::vector<std::string> arguments;
};

// The program under test, started as a child process on the current display.
// Killed when this object goes, if it is still running.
//
// When the program is built with sanitizers, a report ends it with status 86
// (added to ASAN_OPTIONS and UBSAN_OPTIONS in its environment), so that a
// report is never taken for the status 1 of a failed run.
class ProgramProcess {
 public:
  static constexpr int kSanitizerExitStatus = 86;

  explicit ProgramProcess(const std::string& path, const Launch& launch = {});
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t pid() const { return pid_; }

  // How the process ended, once it has ended of itself within the timeout
  // (by default as long as xdriver::waitUntil's).
  std::optional<ProcessEnd> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));
  bool isRunning();

  // What the program wrote on its standard error so far, when it is
  // captured.
  std::string standardError() const;

  // Resident memory and the stack's size now, in KiB, from /proc.
  long residentKiB() const;
  long stackKiB() const;

 private:
  pid_t pid_ = -1;
  std::optional<ProcessEnd> end_;
  std::string errorPath_;
  int pipeReadEnd_ = -1;  // the full pipe's, kept open and never read
};
