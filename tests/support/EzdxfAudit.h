#pragma once
#include <string>
#include <vector>

namespace testsupport {

// Whether Debian's python3-ezdxf can be used (through /usr/bin/python3, which need not be
// the first python3 on the PATH). The first call starts the one Python process that runs
// every script of this test binary; ezdxf is imported there once.
bool ezdxfAvailable();

// Opens the DXF file with ezdxf, audits it and runs the extra Python lines (which may print
// and use `doc`). Answers the script's exit status (0 when the audit found no errors) and
// everything it printed.
int ezdxfAudit(const std::string& path, std::string& output, const std::string& extraLines = "");

// Runs the Python script file with the arguments, as `/usr/bin/python3 <script> <arguments>`
// would, with ezdxf at hand. Answers its exit status and everything it printed (stdout and
// stderr); -1 with the reason in output when Python or ezdxf cannot be used.
int ezdxfRunScript(const std::string& script, const std::vector<std::string>& arguments, std::string& output);

}  // namespace testsupport
