#include "program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// This process's environment with the launch's changes, and the sanitizers
// told to end the program with their own status. Options given later in the
// variable win, so this overrides an exitcode set by whoever runs the tests.
std::vector<std::string> childEnvironment(const Launch& launch) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::size_t equals = variable.find('=');
    if (equals != std::string::npos) variables[variable.substr(0, equals)] = variable.substr(equals + 1);
  }
  for (const auto& [name, value] : launch.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  const std::string exitCode = "exitcode=" + std::to_string(ProgramProcess::kSanitizerExitStatus);
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    std::string& options = variables[name];
    options = (options.empty() ? "" : options + ":") + exitCode;
  }
  std::vector<std::string> entries;
  entries.reserve(variables.size());
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  return entries;
}

// A pipe filled until one more byte would wait: its read end, or -1.
int fillPipe(int& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  const std::vector<char> block(4096, 'x');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  while (write(ends[1], block.data(), 1) > 0) {
  }
  // The program gets the write end as it would from a launcher: blocking.
  fcntl(ends[1], F_SETFL, 0);
  writeEnd = ends[1];
  return ends[0];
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

ProgramProcess::ProgramProcess(const std::string& path, const Launch& launch) {
  // What becomes the child's descriptor 2 (-1: none).
  int errorFile = -1;
  switch (launch.standardError) {
    case StandardError::captured: {
      char pattern[] = "/tmp/pelmor-stderr-XXXXXX";
      errorFile = mkstemp(pattern);
      if (errorFile < 0) throw std::runtime_error("cannot make a file for standard error");
      errorPath_ = pattern;
      break;
    }
    case StandardError::closed:
      break;
    case StandardError::fullPipe:
      pipeReadEnd_ = fillPipe(errorFile);
      if (pipeReadEnd_ < 0) throw std::runtime_error("cannot make a pipe for standard error");
      break;
    case StandardError::pipeWithoutReader: {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for standard error");
      close(ends[0]);
      errorFile = ends[1];
      break;
    }
  }
  // Everything the child needs is made before fork: it only execs.
  const std::vector<std::string> variables = childEnvironment(launch);
  std::vector<char*> environment;
  environment.reserve(variables.size() + 1);
  for (const std::string& variable : variables) environment.push_back(const_cast<char*>(variable.c_str()));
  environment.push_back(nullptr);
  std::vector<char*> arguments{const_cast<char*>(path.c_str())};
  for (const std::string& argument : launch.arguments) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (errorFile >= 0) {
      dup2(errorFile, STDERR_FILENO);
    } else {
      close(STDERR_FILENO);
    }
    execve(path.c_str(), arguments.data(), environment.data());
    _exit(127);
  }
  if (errorFile >= 0) close(errorFile);
}

ProgramProcess::~ProgramProcess() {
  if (isRunning()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!errorPath_.empty()) unlink(errorPath_.c_str());
  if (pipeReadEnd_ >= 0) close(pipeReadEnd_);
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
  if (errorPath_.empty()) return "";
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
