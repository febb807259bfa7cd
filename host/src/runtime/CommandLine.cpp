/*
 * Sends command-line text to a replaceable sink, or to stdout when none is set. Text for
 * writeShown has a sink of its own and falls back to write. CommandLineCapture replaces the main
 * sink while it lives and collects the text.
 */
#include <cstdarg>
#include <cstdio>

#include "HostCommandLine.h"
#include "HostFormat.h"
#include "HostText.h"

namespace host {

namespace {
// Created on first use, so it is ready even for output during static initialisation.
CommandLine::Sink& currentSink() {
  static CommandLine::Sink sink;
  return sink;
}
CommandLine::Sink& currentShownSink() {
  static CommandLine::Sink sink;
  return sink;
}
}  // namespace

void CommandLine::write(const std::string& text) {
  if (text.empty()) return;
  if (currentSink()) {
    currentSink()(text);
    return;
  }
  // Only stdout gets UTF-8; a sink receives the text unconverted.
  const std::string utf8 = cp1252ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void CommandLine::writeShown(const std::string& text) {
  if (text.empty()) return;
  if (currentShownSink()) currentShownSink()(text);
  else write(text);
}

CommandLine::Sink CommandLine::setShownSink(Sink sink) {
  Sink previous = std::move(currentShownSink());
  currentShownSink() = std::move(sink);
  return previous;
}

void printShown(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = formatV(format, args);
  va_end(args);
  CommandLine::writeShown(text);
}

CommandLine::Sink CommandLine::setSink(Sink sink) {
  Sink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

// Nested captures must end in reverse order, since each puts back the sink it found.
CommandLineCapture::CommandLineCapture() {
  m_previous = CommandLine::setSink([this](const std::string& text) { m_text += text; });
}

CommandLineCapture::~CommandLineCapture() { CommandLine::setSink(std::move(m_previous)); }

}  // namespace host
