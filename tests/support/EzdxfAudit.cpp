#include "EzdxfAudit.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace testsupport {
namespace {

const char kPython[] = "/usr/bin/python3";

// The one Python process of this test binary (tests/support/ezdxf_runner.py says how the two
// talk): started at the first script, ended with the binary. Importing ezdxf takes about a
// second, which a process per check would pay again and again.
class EzdxfRunner {
 public:
  EzdxfRunner() = default;
  EzdxfRunner(const EzdxfRunner&) = delete;
  EzdxfRunner& operator=(const EzdxfRunner&) = delete;
  ~EzdxfRunner() { stop(); }

  // Starts the process unless it runs; false with the reason when Python or ezdxf cannot be
  // used (asked once: a missing package stays missing).
  bool ready(std::string& reason) {
    if (m_socket < 0 && m_failure.empty()) start();
    reason = m_failure;
    return m_socket >= 0;
  }

  int run(const std::string& name, const std::string& source, const std::vector<std::string>& arguments,
          std::string& output) {
    output.clear();
    std::string reason;
    if (!ready(reason)) {
      output = "python3-ezdxf cannot be used: " + reason + "\n";
      return -1;
    }
    std::string request = std::to_string(2 + arguments.size()) + "\n";
    appendField(request, name);
    appendField(request, source);
    for (const std::string& argument : arguments) appendField(request, argument);
    int status = -1;
    if (!sendAll(request) || !receiveAnswer(status, output)) {
      // The next script starts a fresh process.
      stop();
      output += "\nthe Python process running the ezdxf scripts ended unexpectedly\n";
      return -1;
    }
    return status;
  }

 private:
  static void appendField(std::string& request, const std::string& field) {
    request += std::to_string(field.size()) + "\n" + field;
  }

  void start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      m_failure = std::string("no socket pair: ") + std::strerror(errno);
      return;
    }
    // The child's end becomes its descriptor 3 (dup2 leaves the copy open across exec).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    char* argv[] = {const_cast<char*>(kPython), const_cast<char*>(TRV_EZDXF_RUNNER), nullptr};
    const int spawned = posix_spawn(&m_pid, kPython, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
      close(ends[0]);
      m_pid = -1;
      m_failure = std::string(kPython) + ": " + std::strerror(spawned);
      return;
    }
    m_socket = ends[0];
    std::string hello;
    if (!readLine(hello)) hello = "missing " + std::string(kPython) + " ended before importing ezdxf";
    if (hello != "ready") {
      stop();
      m_failure = hello.rfind("missing ", 0) == 0 ? hello.substr(8) : "unexpected answer: " + hello;
    }
  }

  void stop() {
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    m_buffer.clear();
    if (m_pid > 0) {
      int status = 0;
      while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    m_pid = -1;
  }

  bool sendAll(const std::string& data) {
    for (std::size_t sent = 0; sent < data.size();) {
      const ssize_t n = send(m_socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool fill() {
    char chunk[4096];
    for (;;) {
      const ssize_t n = recv(m_socket, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      m_buffer.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
  }

  bool readLine(std::string& line) {
    std::size_t end;
    while ((end = m_buffer.find('\n')) == std::string::npos)
      if (!fill()) return false;
    line = m_buffer.substr(0, end);
    m_buffer.erase(0, end + 1);
    return true;
  }

  bool readBytes(std::size_t size, std::string& bytes) {
    while (m_buffer.size() < size)
      if (!fill()) return false;
    bytes = m_buffer.substr(0, size);
    m_buffer.erase(0, size);
    return true;
  }

  // "<status> <length>" on a line, then what the script printed.
  bool receiveAnswer(int& status, std::string& output) {
    std::string header;
    if (!readLine(header)) return false;
    std::size_t length = 0;
    if (std::sscanf(header.c_str(), "%d %zu", &status, &length) != 2) return false;
    return readBytes(length, output);
  }

  int m_socket = -1;
  pid_t m_pid = -1;
  std::string m_buffer;   // read beyond the last answer
  std::string m_failure;  // why Python or ezdxf cannot be used
};

EzdxfRunner& runner() {
  static EzdxfRunner instance;
  return instance;
}

}  // namespace

bool ezdxfAvailable() {
  std::string reason;
  return runner().ready(reason);
}

int ezdxfAudit(const std::string& path, std::string& output, const std::string& extraLines) {
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "for e in auditor.errors: print('error', e.code, e.message)\n"
      "for e in auditor.fixes: print('fix', e.code, e.message)\n" +
      extraLines + "sys.exit(1 if auditor.has_errors else 0)\n";
  return runner().run("<ezdxf audit>", script, {path}, output);
}

int ezdxfRunScript(const std::string& script, const std::vector<std::string>& arguments, std::string& output) {
  std::ifstream file(script, std::ios::binary);
  if (!file) {
    output = "cannot read " + script + "\n";
    return -1;
  }
  const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return runner().run(script, source, arguments, output);
}

}  // namespace testsupport
