#pragma once
// A full disk without privileges: work run in a child process under a file-size limit
// (RLIMIT_FSIZE), where a write past the limit fails with EFBIG, or kills the child by SIGXFSZ.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// How the child ended: killed by SIGXFSZ, or with what the work answered and the text it gave.
struct ChildEnd {
  bool killed = false;
  bool succeeded = false;
  std::string text;
};

// Files written past limit bytes fail; killed: the first such write kills the child instead.
inline ChildEnd runUnderSizeLimit(rlim_t limit, bool killed, const std::function<bool(std::string&)>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    const rlimit noCore{0, 0}, size{limit, limit};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &size);
    ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    std::string text;
    const bool succeeded = work(text);
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t n = ::write(pipeFds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) ::_exit(3);
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(succeeded ? 0 : 1);
  }
  ::close(pipeFds[1]);
  ChildEnd end;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
  end.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return end;
}

}  // namespace testsupport
