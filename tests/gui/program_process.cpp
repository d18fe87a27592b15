#include "program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// This process's environment, with the sanitizers told to end the program
// with their own status. Options given later in the variable win, so this
// overrides an exitcode set by whoever runs the tests.
std::vector<std::string> childEnvironment() {
  const std::string exitCode = "exitcode=" + std::to_string(ProgramProcess::kSanitizerExitStatus);
  std::vector<std::string> variables;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    variables.push_back(std::string(name) + "=" +
                        (value != nullptr && *value != '\0' ? std::string(value) + ":" : "") + exitCode);
  }
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*entry, "UBSAN_OPTIONS=", 14) != 0)
      variables.emplace_back(*entry);
  }
  return variables;
}

}  // namespace

std::string describe(const ProcessEnd& end) {
  if (end.how == ProcessEnd::How::exited) return "exited with status " + std::to_string(end.number);
  const char* name = strsignal(end.number);
  return "killed by signal " + std::to_string(end.number) + " (" + (name != nullptr ? name : "?") + ")";
}

std::string sanitizerReportIn(const std::string& standardError) {
  static const char* const kMarks[] = {"runtime error:", "AddressSanitizer", "LeakSanitizer",
                                       "UndefinedBehaviorSanitizer", "ERROR: "};
  std::istringstream lines(standardError);
  std::string line;
  while (std::getline(lines, line)) {
    for (const char* mark : kMarks)
      if (line.find(mark) != std::string::npos) return line;
  }
  return "";
}

ProgramProcess::ProgramProcess(const std::string& path) {
  char pattern[] = "/tmp/pelmor-stderr-XXXXXX";
  const int errorFile = mkstemp(pattern);
  if (errorFile < 0) throw std::runtime_error("cannot make a file for standard error");
  errorPath_ = pattern;
  // Everything the child needs is made before fork: it only execs.
  const std::vector<std::string> variables = childEnvironment();
  std::vector<char*> environment;
  for (const std::string& variable : variables) environment.push_back(const_cast<char*>(variable.c_str()));
  environment.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(errorFile, STDERR_FILENO);
    execve(path.c_str(), arguments, environment.data());
    _exit(127);
  }
  close(errorFile);
}

ProgramProcess::~ProgramProcess() {
  if (isRunning()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(errorPath_.c_str());
}

bool ProgramProcess::isRunning() {
  if (end_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    end_ = WIFSIGNALED(status) ? ProcessEnd{ProcessEnd::How::killedBySignal, WTERMSIG(status)}
                               : ProcessEnd::exitedWith(WEXITSTATUS(status));
    return false;
  }
  return true;
}

std::optional<ProcessEnd> ProgramProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (isRunning() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return end_;
}

std::string ProgramProcess::standardError() const {
  std::ifstream file(errorPath_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

namespace {

long statusField(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

}  // namespace

long ProgramProcess::residentKiB() const { return statusField(pid_, "VmRSS"); }
long ProgramProcess::stackKiB() const { return statusField(pid_, "VmStk"); }
