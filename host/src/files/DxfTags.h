#pragma once
// The tag layer of DXF text: (group code, value) pairs, each on two lines. The sections of
// the file reader and writer work on tags only and never touch the text themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "AcDbObjectId.h"

struct DxfTag {
  int code = 0;
  // The value line as written, without line end: a view into the text read, valid while it lives.
  std::string_view value;
  std::size_t line = 0;  // line of the group code, 1-based
  // A pair whose code line is no group code (DxfTagReader::takeDamagedPair): value holds both
  // lines as they came, the code line's end between them, and code is one no check asks for.
  // Only this flag tells such a pair: a file may hold any number as a code.
  bool damagedPair = false;

  bool is(int wantedCode, std::string_view wantedValue) const {
    return code == wantedCode && value == wantedValue;
  }
  // Value conversions; false for text that is no such number (surrounding blanks allowed).
  bool toInteger(std::int64_t& out) const;
  bool toDouble(double& out) const;
  bool toHandle(AcDbHandle& out) const;
  // Hexadecimal pairs of a binary group; false for an odd length or a non-hex digit.
  bool toBytes(std::string& out) const;
  // The text with the caret escapes of control characters undone ("^J" line feed, "^ " caret).
  std::string text() const;
};

namespace host::dxf {

// Extended data's handle group.
constexpr int kXDataHandle = 1005;
// The group codes whose values name a record by its handle.
inline bool isReferenceCode(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || (code >= 480 && code <= 481) ||
         code == kXDataHandle;
}

}  // namespace host::dxf

class DxfTagReader {
 public:
  enum class Result { kTag, kEnd, kError };

  explicit DxfTagReader(std::string_view text);

  // The next pair. kError for a group code line that is no integer, or a code without a
  // value line; error() says which. After an error, resync() moves to the next "0" tag.
  Result next(DxfTag& tag);
  // After kError at a code line that is no group code: that line and the line after it, as
  // one damagedPair tag, so that a record can keep them as they came. False when
  // the text ends after the code line (the error stands then).
  bool takeDamagedPair(DxfTag& tag);
  // Makes the tag read last the next one again (once).
  void pushBack();
  // Skips lines up to the start of the next record (a 0 line and a record name); with
  // variables, also up to the next header variable (a 9 line and a "$" name). False at the
  // end of the text.
  bool resync(bool variables = false);
  // The line after the last one read, unread; empty at the end of the text.
  std::string_view peekLine() const;
  // The lines read so far: at the end of the text, its last line.
  std::size_t linesRead() const { return m_line; }
  const std::string& error() const { return m_error; }
  std::size_t errorLine() const { return m_errorLine; }

 private:
  bool readLine(std::string_view& line);
  bool nextPlain(DxfTag& tag);

  std::string_view m_text;
  std::size_t m_position = 0;
  std::size_t m_line = 0;
  DxfTag m_last;
  bool m_pushedBack = false;
  std::string m_error;
  std::size_t m_errorLine = 0;
  std::string_view m_badCodeLine;  // the code line of the last kError, while its pair may be taken
};

class DxfTagWriter {
 public:
  // The text in memory.
  DxfTagWriter() : m_stage(m_inline), m_capacity(sizeof m_inline) {}
  // Streams into the file: the text goes out whenever a chunk of it is full, and at flush().
  explicit DxfTagWriter(std::FILE* sink)
      : m_heap(new char[kChunk]), m_stage(m_heap.get()), m_capacity(kChunk), m_sink(sink) {}
  DxfTagWriter(const DxfTagWriter&) = delete;
  DxfTagWriter& operator=(const DxfTagWriter&) = delete;

  // Group codes right-aligned in three columns, as the host writes them.
  void write(int code, std::string_view value);
  // Control characters go out as caret escapes; a line end would break the pair.
  void writeText(int code, std::string_view text);
  void writeInteger(int code, std::int64_t value);
  // The shortest text that reads back as the same double. A value that is not finite is
  // noted (nonFiniteCode) and written as its text; the file writer refuses the record then.
  void writeDouble(int code, double value);
  void writeHandle(int code, AcDbHandle handle);
  // Lines as a file held them (a damaged pair), a line end after the last.
  void writeLines(std::string_view lines);
  // x at the code, y at code + 10, z at code + 20 (dimensions 2 or 3).
  void writePoint(int code, const double* coordinates, int dimensions);
  // Upper-case hexadecimal digits, one line.
  void writeBytes(int code, std::string_view bytes);

  // Hands what is left to the file; false when anything could not be written.
  bool flush();
  bool streaming() const { return m_sink != nullptr; }
  // The group code of the first real written that is not finite, since the last call; 0: none.
  int takeNonFiniteCode() { return std::exchange(m_nonFiniteCode, 0); }

  // In memory: the text.
  const std::string& text() {
    drain();
    return m_text;
  }
  // In memory: the length of the text (streaming: of what is not yet out).
  std::size_t size() const { return m_text.size() + m_used; }
  void reserve(std::size_t size) { m_text.reserve(size); }
  // Hands the text over and leaves the writer empty.
  std::string release() {
    drain();
    return std::move(m_text);
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  // The longest value line that goes through the stage; longer ones go out on their own.
  static constexpr std::size_t kLongValue = 256;

  // Tags are formatted in place at the end of the stage, which goes to the text or the file
  // when full: no tag is built apart and copied.
  char* room(std::size_t size) {
    if (m_capacity - m_used < size) drain();
    return m_stage + m_used;
  }
  // The code line of a tag whose value of at most `value` bytes follows at the answer.
  char* codeLine(int code, std::size_t value);
  void endLine(char* end) {
    *end++ = '\n';
    m_used = static_cast<std::size_t>(end - m_stage);
  }
  void drain();
  // Text too long for the stage, straight after what the stage holds, and a line end.
  void writeLongLine(std::string_view text);

  char m_inline[1024];
  std::unique_ptr<char[]> m_heap;
  char* m_stage;
  std::size_t m_capacity;
  std::size_t m_used = 0;
  std::string m_text;
  std::FILE* m_sink = nullptr;
  bool m_failed = false;
  int m_nonFiniteCode = 0;
};

// The hexadecimal text of a handle, upper case, no leading zeros ("0" for the null handle).
std::string dxfHandleText(AcDbHandle handle);
// The text of a double as the writer prints it.
std::string dxfDoubleText(double value);
// The lines of a damaged pair (a damagedPair tag's value) as one line feed apart, whatever
// line end the file had; the code line alone in codeLine.
std::string dxfDamagedPairLines(std::string_view value, std::string_view* codeLine = nullptr);
