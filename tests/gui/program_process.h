#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// The program under test, started as a child process on the current display.
// Killed when this object goes, if it is still running.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& path);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The exit status once the process has ended of itself within the timeout;
  // -1 when a signal ended it.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool isRunning();

  // What the program wrote on its standard error so far.
  std::string standardError() const;

  // Resident memory and the stack's size now, in KiB, from /proc.
  long residentKiB() const;
  long stackKiB() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string errorPath_;
};
