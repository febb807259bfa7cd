#pragma once
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "HostApi.h"

// Every file the host, the shell and the tools write for a user goes through here, so that an
// output is written whole or not at all and never through a name someone else could plant.
//
// The output's path is walked name by name, each link as the rule below allows, and the folder
// it ends in is opened once: the temporary is made, renamed and removed in that folder, so that
// no link swapped in on the way moves the write or leaves a temporary elsewhere.
//
// A regular file (or one not there yet) is written into a fresh temporary in its folder, named
// ".<name>.XXXXXX" at random and created exclusively (never through a link, never an existing
// file). Once every byte is written and synced, the temporary takes the replaced file's
// permission bits and, where the process may set them, its owner and group (a new file: what
// the umask leaves of 0666), and is renamed over the output; the folder is synced after.
//   - An output that is a symbolic link is written to the file its links lead to (a dangling
//     link makes that file); the link stays. A link in a sticky folder that everyone may write
//     (/tmp), at the output's name or at a folder of its path, is followed only when it is the
//     user's or the folder owner's, as the kernel's fs.protected_symlinks rule has it: another
//     user's link there is refused, nothing written.
//   - A hard-linked output gets a new file under its name; its other names keep the old content.
//   - An output that is neither a regular file nor a folder (a FIFO, a character device such as
//     /dev/stdout) is written in place, without a temporary.
//   - A folder is refused, and so is a link the kernel reads otherwise than its text says to a
//     regular file (one of /proc's to a deleted file).
// A failure names the output as given (never the temporary), leaves what was there untouched
// and removes the temporary. A process killed while writing leaves its temporary behind (the
// output as it was); no later write takes that name.
class HOST_API OutputFile {
 public:
  OutputFile();
  // An output neither committed nor discarded is discarded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Makes ready to write path. False with "cannot write <path>: <reason>".
  bool open(const std::string& path, std::string& error);
  // Standard output, in place; failures say "cannot write to standard output".
  bool openStandardOutput(std::string& error);

  // Where the content goes: a buffered stream, and the same as a std::ostream.
  std::FILE* stream() const;
  std::ostream& text();
  // Written through a temporary: the stream can seek and the content can start over.
  bool restartable() const;
  // Empties what was written so far (restartable outputs only).
  bool restart();

  // Puts the content in place. False with the reason (the output as it was).
  bool commit(std::string& error);
  // Gives up: the temporary goes, the output stays as it was.
  void discard();

  // Opens nothing: runs content on this open output and commits, or discards when content
  // answers false. content gives its own reason in error; without one (a failed write) the
  // stream's failure is said. False with the reason.
  bool write(std::string& error, const std::function<bool(OutputFile&)>& content);

 private:
  struct State;
  std::unique_ptr<State> m;
};

// Writes path whole or not at all with content (see OutputFile::write). False with the reason.
HOST_API bool writeOutputFile(const std::string& path, std::string& error,
                              const std::function<bool(OutputFile&)>& content);
// The same for bytes at hand.
HOST_API bool writeOutputFile(const std::string& path, const std::string& bytes, std::string& error);

// Opens the file at path with open's flags and mode, its path walked as an output's is: every
// link, the one at its own name too, as the rule for shared folders above allows; with
// O_NOFOLLOW a link at its own name is refused (ELOOP). For a file read before it is written as
// an output, and for a lock file beside one. The descriptor, or -1 with errno; a link the rule
// refuses gives EACCES with the reason in refusal.
HOST_API int openOutputPath(const std::string& path, int flags, mode_t mode, std::string& refusal);
