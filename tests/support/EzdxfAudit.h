#pragma once
#include <string>

namespace testsupport {

// Whether Debian's python3-ezdxf can be used (through /usr/bin/python3, which need not be
// the first python3 on the PATH).
bool ezdxfAvailable();

// Opens the DXF file with ezdxf, audits it and runs the extra Python lines (which may print
// and use `doc`). Answers the script's exit status (0 when the audit found no errors) and
// everything it printed.
int ezdxfAudit(const std::string& path, std::string& output, const std::string& extraLines = "");

}  // namespace testsupport
