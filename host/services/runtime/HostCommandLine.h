#pragma once
#include <functional>
#include <string>

#include "HostApi.h"

namespace host {

// The host's command line. Everything printed with acutPrintf arrives here as single-byte
// text and goes to the sink: the shell prints it (as UTF-8), tests capture it. Without a
// sink the text goes to standard output, converted to UTF-8.
class HOST_API CommandLine {
 public:
  using Sink = std::function<void(const std::string& text)>;
  static void write(const std::string& text);
  // Text whose drawing values are shown already (escaped as it was put together, HostText.h):
  // a sink that escapes what it is given takes it from here as it is, so that nothing is escaped
  // twice. Without a sink of its own it goes where write's text goes.
  static void writeShown(const std::string& text);
  // Installs a sink and answers the one it replaces.
  static Sink setSink(Sink sink);
  static Sink setShownSink(Sink sink);
};

// acutPrintf for a line whose values are shown already (CommandLine::writeShown).
HOST_API void printShown(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects what is printed on the command line while it lives; the sink before it comes
// back afterwards.
class HOST_API CommandLineCapture {
 public:
  CommandLineCapture();
  ~CommandLineCapture();
  CommandLineCapture(const CommandLineCapture&) = delete;
  CommandLineCapture& operator=(const CommandLineCapture&) = delete;
  const std::string& text() const { return m_text; }
  void clear() { m_text.clear(); }

 private:
  std::string m_text;
  CommandLine::Sink m_previous;
};

}  // namespace host
