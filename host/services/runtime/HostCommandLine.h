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
  // Installs a sink and answers the one it replaces.
  static Sink setSink(Sink sink);
};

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
