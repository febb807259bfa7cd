#include "EzdxfAudit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace testsupport {

bool ezdxfAvailable() {
  return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

int ezdxfAudit(const std::string& path, std::string& output, const std::string& extraLines) {
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "for e in auditor.errors: print('error', e.code, e.message)\n"
      "for e in auditor.fixes: print('fix', e.code, e.message)\n" +
      extraLines + "sys.exit(1 if auditor.has_errors else 0)\n";
  // The script goes through a file: on a command line the shell would expand its "$".
  char scriptPath[] = "/tmp/ezdxf_audit_XXXXXX";
  const int fd = mkstemp(scriptPath);
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(scriptPath) << script;
  const std::string command = "/usr/bin/python3 " + std::string(scriptPath) + " '" + path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    std::remove(scriptPath);
    return -1;
  }
  output.clear();
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  std::remove(scriptPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
