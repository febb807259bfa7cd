/*
 * Collects streamed values as text in a growing heap buffer and sends it to the command line or a
 * message box. Each insertion formats one item into m_scratch and appends it to m_pText; nothing
 * is shown until kTrvOut, endl or an ErrorLevel is streamed, and that also empties the buffer. A
 * format set with setFormat applies to the next item appended and is then dropped. Result-buffer
 * chains are written node by node with fixed formats.
 */
#include "TRV_COStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AcGeMatrix2d.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector2d.h"
#include "AcGeVector3d.h"
#include "AcUt.h"
#include "AdsTypes.h"
#include "HostFormat.h"
#include "WinTypes.h"
#include "trv_moduleglue.h"

namespace {

// trvBeep lives in storage whose destructor leaves it alone: modules print to it up to
// their last moment, and what it still holds then is of no use to anyone.
union NeverDestroyedStream {
  // A union does not construct such a member by itself, so the constructor has to name it.
  NeverDestroyedStream() : stream() {}
  ~NeverDestroyedStream() {}
  TRV_COStream stream;
};

TRV_INIT_ORDER(kTrvInitMessageStream) NeverDestroyedStream g_beepStorage;

}  // namespace

// The reference is bound at compile time, but the stream behind it is usable only once
// g_beepStorage has been constructed.
constinit TRV_COStream& trvBeep = g_beepStorage.stream;

// ---- the stream ----

TRV_COStream::TRV_COStream() = default;

TRV_COStream::~TRV_COStream() { del(); }

// Pointers are nulled after freeing, so the stream can be filled again and a second call does no
// harm.
void TRV_COStream::del() {
  std::free(m_pFormat);
  m_pFormat = nullptr;
  freeText();
}

void TRV_COStream::freeText() {
  std::free(m_pText);
  m_pText = nullptr;
  m_length = 0;
}

// The string is copied, so the caller's buffer may go away afterwards. Null cancels a pending
// format.
void TRV_COStream::setOneShotFormat(const char* format) {
  std::free(m_pFormat);
  m_pFormat = nullptr;
  if (format == nullptr) return;
  m_pFormat = static_cast<char*>(std::malloc(std::strlen(format) + 1));
  if (m_pFormat == nullptr) {
    trvAssertFailed("m_pFormat", __FILE__, __LINE__);
    return;
  }
  std::strcpy(m_pFormat, format);
}

// A pending one-shot format replaces the default and must suit the argument types, since variadic
// arguments are read as the format says. With "%.2f" pending, 3.14159 is appended as 3.14.
void TRV_COStream::appendValue(const char* defaultFormat, ...) {
  va_list args;
  va_start(args, defaultFormat);
  m_scratch = host::formatV(m_pFormat != nullptr ? m_pFormat : defaultFormat, args);
  va_end(args);
  appendScratch();
}

// Does not use a pending one-shot format, yet appendScratch still discards it.
void TRV_COStream::appendFixed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  m_scratch = host::formatV(format, args);
  va_end(args);
  appendScratch();
}

void TRV_COStream::appendScratch() {
  // The one-shot format belongs to this item, whether or not it was used.
  std::free(m_pFormat);
  m_pFormat = nullptr;
  const std::size_t newLength = m_length + m_scratch.size();
  // With no text yet this acts as malloc. The extra byte is for the terminator: 5 characters plus
  // 3 new ones need 9 bytes. The result goes to a local first because a failed realloc leaves the
  // old block allocated.
  char* grown = static_cast<char*>(std::realloc(m_pText, newLength + 1));
  if (grown == nullptr) {
    // The text so far stays; only this item is lost.
    trvAssertFailed("m_pText", __FILE__, __LINE__);
    return;
  }
  std::memcpy(grown + m_length, m_scratch.data(), m_scratch.size());
  grown[newLength] = '\0';
  m_pText = grown;
  m_length = static_cast<unsigned>(newLength);
}

TRV_COStream& TRV_COStream::operator<<(TRV_COStream& (*manipulator)(TRV_COStream&)) {
  return manipulator(*this);
}

// The manipulator holds a bare pointer as its argument, so the string must still exist when this
// runs.
TRV_COStream& TRV_COStream::operator<<(const TRV_COStreamManip& manipulator) {
  return manipulator.m_function(*this, manipulator.m_argument);
}

// Integers go to the formatter as the original 32-bit long, which is what %d and %u read.
TRV_COStream& TRV_COStream::operator<<(char value) {
  appendValue("%c", value);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(short value) { return *this << static_cast<long>(value); }

TRV_COStream& TRV_COStream::operator<<(int value) { return *this << static_cast<long>(value); }

TRV_COStream& TRV_COStream::operator<<(long value) {
  // Where long has 64 bits, just the low 32 are printed: 4294967297 comes out as 1.
  appendValue("%d", static_cast<std::int32_t>(value));
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(unsigned int value) {
  return *this << static_cast<unsigned long>(value);
}

TRV_COStream& TRV_COStream::operator<<(unsigned long value) {
  appendValue("%u", static_cast<std::uint32_t>(value));
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(float value) { return *this << static_cast<double>(value); }

TRV_COStream& TRV_COStream::operator<<(double value) {
  appendValue("%f", value);
  return *this;
}

// The default %f reads a double, so the extra precision is given up here.
TRV_COStream& TRV_COStream::operator<<(long double value) {
  return *this << static_cast<double>(value);
}

TRV_COStream& TRV_COStream::operator<<(const char* value) {
  appendValue("%s", value);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const CString& value) {
  return *this << static_cast<const char*>(value);
}

TRV_COStream& TRV_COStream::operator<<(const void* value) {
  appendValue("0x%p", value);
  return *this;
}

// All coordinates form one item, so a one-shot format has to take three doubles, not one.
TRV_COStream& TRV_COStream::operator<<(const AcGePoint3d& value) {
  appendValue("X: %f Y: %f Z: %f", value.x, value.y, value.z);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcGeVector3d& value) {
  appendValue("X: %f Y: %f Z: %f", value.x, value.y, value.z);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcGePoint2d& value) {
  appendValue("X: %f Y: %f", value.x, value.y);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcGeVector2d& value) {
  appendValue("X: %f Y: %f", value.x, value.y);
  return *this;
}

// Written row by row, with the translation in the third column; a one-shot format must accept nine
// doubles.
TRV_COStream& TRV_COStream::operator<<(const AcGeMatrix2d& value) {
  const auto& e = value.entry;
  appendValue("%f %f Tx: %f\n%f %f Ty: %f\n%f %f     %f\n",
              e[0][0], e[0][1], e[0][2], e[1][0], e[1][1], e[1][2], e[2][0], e[2][1], e[2][2]);
  return *this;
}

TRV_COStream& TRV_COStream::operator<<(const AcGeMatrix3d& value) {
  const auto& e = value.entry;
  appendValue("%f %f %f Tx: %f\n%f %f %f Ty: %f\n%f %f %f Tz: %f\n%f %f %f     %f\n",
              e[0][0], e[0][1], e[0][2], e[0][3], e[1][0], e[1][1], e[1][2], e[1][3],
              e[2][0], e[2][1], e[2][2], e[2][3], e[3][0], e[3][1], e[3][2], e[3][3]);
  return *this;
}

// ---- result-buffer chains ----

namespace {

enum class DxfValueKind { kText, kPoint, kReal, kShort, kEntityName, kUnknown };

// Kind of a DXF group's value by its code; extended-data codes (1000 on) as their base code.
DxfValueKind dxfValueKind(int type) {
  // Extended codes fold onto the base ranges: 1000 becomes 0 and is text, 1040 becomes 40 and is a
  // real, 1070 becomes 70 and is a short. Negative codes pass through unchanged.
  const int g = type >= 1000 ? type - 1000 : type;
  if ((g >= 0 && g <= 9) || g == 100 || g == 410 || g == 999 || g == -3) return DxfValueKind::kText;
  if ((g >= 10 && g <= 19) || (g >= 210 && g <= 239)) return DxfValueKind::kPoint;
  if (g >= 20 && g <= 59) return DxfValueKind::kReal;
  if (g >= 60 && g <= 79) return DxfValueKind::kShort;
  if (g == -1) return DxfValueKind::kEntityName;
  // Codes outside the ranges above, such as 90, are printed without their value, because the union
  // member to read is not known.
  return DxfValueKind::kUnknown;
}

}  // namespace

// A null chain adds nothing. The chain is only read, so the caller still has to release it.
TRV_COStream& TRV_COStream::operator<<(const resbuf* chain) {
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    const auto& v = rb->resval;
    const int type = rb->restype;
    // Restypes below RTNONE are taken as DXF group codes, the others as ADS result types.
    if (type < RTNONE) {
      switch (dxfValueKind(type)) {
        case DxfValueKind::kText: appendFixed("(%d . \"%s\")", type, v.rstring); break;
        case DxfValueKind::kPoint:
          appendFixed("(%d %0.2f %0.2f %0.2f)", type, v.rpoint[0], v.rpoint[1], v.rpoint[2]);
          break;
        case DxfValueKind::kReal: appendFixed("(%d . %0.2f)", type, v.rreal); break;
        case DxfValueKind::kShort: appendFixed("(%d . %d)", type, v.rint); break;
        case DxfValueKind::kEntityName:
          appendFixed("(%d . <Entity name: %8lx>)", type, v.rlname[0]);
          break;
        case DxfValueKind::kUnknown: appendFixed("(%d . Unknown type)", type); break;
      }
      continue;
    }
    switch (type) {
      case RTNONE: appendFixed("RTNONE "); break;
      case RTREAL:
      case RTANG:
      case RTORINT: appendFixed("%0.2f ", v.rreal); break;
      case RTPOINT: appendFixed("(%0.2f %0.2f) ", v.rpoint[0], v.rpoint[1]); break;
      case RTSHORT: appendFixed("%d ", v.rint); break;
      case RTSTR: appendFixed("\"%s\" ", v.rstring); break;
      case RTENAME: appendFixed("<Entity name: 0x%08lx> ", v.rlname[0]); break;
      case RTPICKS: appendFixed("<Selection set: %ld> ", v.rlname[0]); break;
      case RT3DPOINT: appendFixed("(%0.2f %0.2f %0.2f) ", v.rpoint[0], v.rpoint[1], v.rpoint[2]); break;
      case RTLONG: appendFixed("%ld ", v.rlong); break;
      case RTVOID: appendFixed("RTVOID "); break;
      case RTLB: appendFixed("( "); break;
      case RTLE: appendFixed(") "); break;
      case RTDOTE: appendFixed(". "); break;
      case RTNIL: appendFixed("nil "); break;
      case RTDXF0: appendFixed("RTDXF0 "); break;
      case RTT: appendFixed("T "); break;
      default: appendFixed("Unknown type: %d", type); break;
    }
  }
  return *this;
}

// ---- leveled messages ----

TRV_COStream& TRV_COStream::operator<<(ErrorLevel level) {
  // With no text collected, no message is sent and a pending format stays in place.
  if (m_length == 0) return *this;
  // Text beyond kMaxMessageLength is lost, since del then clears the whole buffer. Clearing comes
  // before reporting, so the stream is already empty if the report does not return normally.
  const CString text(m_pText, static_cast<int>(std::min(m_length, kMaxMessageLength)));
  del();
  trv_beepDBX(text, static_cast<unsigned short>(level));
  return *this;
}

int trv_beepDBX(const CString& text, unsigned short level) {
  static const char* const kGermanWords[] = {"HINWEIS", "WARNUNG", "FEHLER", "SCHWERER FEHLER",
                                             "PROGRAMMFEHLER"};
  // No caller uses other levels. They are reported as errors (n = 3) on the channel their
  // number picks, and never abandon an operation that did not ask for it.
  const bool known = (level >= 1 && level <= 5) || (level >= 11 && level <= 15);
  // The last digit is the severity and the tens choose the channel: 2 is a warning on the command
  // line, 12 the same warning in a message box. An unknown 7 becomes severity 3 on the command
  // line.
  const int n = known ? level % 10 : kTrvError;

  CString line;
  if (level < 10) line += '\n';
  // Severity shows as a run of plus signs, one more than n: a warning (n = 2) starts with "+++".
  line += CString('+', n + 1);
  line += ' ';
  // String ids 14 to 18 belong to severities 1 to 5; the array counts from 0, hence n - 1.
  line += trvLoadString(13 + n, kGermanWords[n - 1]);
  line += ": ";
  if (level > 10) line += '\n';
  // One leading newline is dropped, as the line break before the message was added above.
  line += text.GetLength() > 0 && text[0] == '\n' ? text.Mid(1) : text;

  if (level < 10)
    acutPrintf("%s", static_cast<const char*>(line));
  else
    trvAssertMessageBox(line, MB_OK, 0);

  // Severities 4 and 5 on either channel also call the hook, after the message has been shown.
  if (n > 3) trvModuleHook(1);
  return 0;
}

// ---- manipulators ----

TRV_COStream& endl(TRV_COStream& stream) { return kTrvOut(stream << "\n"); }

TRV_COStream& kTrvOut(TRV_COStream& stream) {
  // The text is data, never a format: labels may contain '%'.
  if (stream.m_length > 0) acutPrintf("%s", stream.m_pText);
  // Only the text is released; a format set but not yet used still applies to the next item.
  stream.freeText();
  return stream;
}

// The lambda captures nothing and so converts to a plain function pointer. format is not copied
// until the manipulator is streamed.
TRV_COStreamManip setFormat(const char* format) {
  return {[](TRV_COStream& stream, const char* argument) -> TRV_COStream& {
            stream.setOneShotFormat(argument);
            return stream;
          },
          format};
}
