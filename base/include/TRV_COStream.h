#pragma once
#include <string>

#include "CString.h"
#include "trv_base_api.h"

class AcGeMatrix2d;
class AcGeMatrix3d;
class AcGePoint2d;
class AcGePoint3d;
class AcGeVector2d;
class AcGeVector3d;
class AcGeLineSeg3d;
class AcGeLinearEnt3d;
class AcGeCircArc3d;
class AcGePlanarEnt;
class AcDbLine;
class AcDbCurve;
class AcDbPolyline;
class AcDbSpline;
class AcDbRegion;
class AcGiViewport;
struct resbuf;

class TRV_COStream;

// Message levels. 1 to 5 print on the command line, 11 to 15 show the same message in a
// message box; severe and program errors then abandon the operation (abort exception). Any other
// number is a level too (reported as an error), hence the fixed underlying type.
enum ErrorLevel : int {
  kTrvHint = 1,
  kTrvWarning = 2,
  kTrvError = 3,
  kTrvSevereError = 4,
  kTrvProgramError = 5,
  kTrvHintBox = 11,
  kTrvWarningBox = 12,
  kTrvErrorBox = 13,
  kTrvSevereErrorBox = 14,
  kTrvProgramErrorBox = 15,
};

// A manipulator with an argument: applying it calls the function with stream and argument.
struct TRV_BASE_API TRV_COStreamManip {
  TRV_COStream& (*m_function)(TRV_COStream& stream, const char* argument);
  const char* m_argument;
};

// The message stream: collects text item by item until endl or kTrvOut prints it on the
// command line, or an ErrorLevel item finishes it as a leveled message. Each item is
// formatted with the pending one-shot format (setFormat) when there is one, else with its
// type's default format; the one-shot format goes with the item either way.
class TRV_BASE_API TRV_COStream {
 public:
  TRV_COStream();
  ~TRV_COStream();
  TRV_COStream(const TRV_COStream&) = delete;
  TRV_COStream& operator=(const TRV_COStream&) = delete;

  // The pending one-shot format, or null.
  const char* format() const { return m_pFormat; }
  unsigned len() const { return m_length; }
  // The collected text, or null.
  const char* getStr() const { return m_pText; }
  // Drops the pending format and the text.
  void del();

  TRV_COStream& operator<<(TRV_COStream& (*manipulator)(TRV_COStream&));
  TRV_COStream& operator<<(const TRV_COStreamManip& manipulator);

  TRV_COStream& operator<<(char value);                // "%c"
  TRV_COStream& operator<<(short value);               // "%d", as a 32-bit long
  TRV_COStream& operator<<(int value);                 // "%d"
  TRV_COStream& operator<<(long value);                // "%d", narrowed to 32 bits
  TRV_COStream& operator<<(unsigned int value);        // "%u"
  TRV_COStream& operator<<(unsigned long value);       // "%u", narrowed to 32 bits
  TRV_COStream& operator<<(float value);               // "%f", as a double
  TRV_COStream& operator<<(double value);              // "%f"
  TRV_COStream& operator<<(long double value);         // "%f", as a double
  TRV_COStream& operator<<(const char* value);         // "%s"
  TRV_COStream& operator<<(const CString& value);      // "%s"
  TRV_COStream& operator<<(const void* value);         // "0x%p"
  TRV_COStream& operator<<(const AcGePoint3d& value);  // "X: %f Y: %f Z: %f"
  TRV_COStream& operator<<(const AcGeVector3d& value);
  TRV_COStream& operator<<(const AcGePoint2d& value);  // "X: %f Y: %f"
  TRV_COStream& operator<<(const AcGeVector2d& value);
  TRV_COStream& operator<<(const AcGeMatrix2d& value);  // three rows, translation last
  TRV_COStream& operator<<(const AcGeMatrix3d& value);  // four rows, translation last

  // Host geometry, each with a fixed format (a pending one-shot format is dropped). The
  // planar-entity printer writes into trvBeep whatever stream it is given.
  TRV_COStream& operator<<(const AcGeLineSeg3d& value);
  TRV_COStream& operator<<(const AcGeLinearEnt3d& value);
  TRV_COStream& operator<<(const AcGeCircArc3d& value);
  TRV_COStream& operator<<(const AcGePlanarEnt& value);

  // Host entities, for diagnostics. A failing query raises the assertion box with the
  // host's status text; the printer then goes on with what the query left. The region
  // printer writes into trvBeep whatever stream it is given.
  TRV_COStream& operator<<(const AcDbLine& value);
  TRV_COStream& operator<<(const AcDbCurve& value);
  TRV_COStream& operator<<(const AcDbPolyline& value);
  TRV_COStream& operator<<(const AcDbSpline& value);
  TRV_COStream& operator<<(const AcDbRegion& value);
  // The viewport's transforms, camera, id, corners, clip values and linetype settings,
  // then endl.
  TRV_COStream& operator<<(const AcGiViewport& value);

  // One item per node: types from 5000 on as result values, lower types as DXF groups.
  // Fixed formats; a pending one-shot format is dropped, not used.
  TRV_COStream& operator<<(const resbuf* chain);

  // Finishes the collected text (at most kMaxMessageLength characters) as a message of
  // the level, through trv_beepDBX. An empty stream does nothing.
  TRV_COStream& operator<<(ErrorLevel level);

  static constexpr unsigned kMaxMessageLength = 659;

 private:
  // Formats with the pending one-shot format, else with defaultFormat.
  void appendValue(const char* defaultFormat, ...);
  // Formats with format; a pending one-shot format is dropped unused. No printf format
  // attribute: its checks assume glibc's 64-bit long, the formatter reads 32 bits.
  void appendFixed(const char* format, ...);
  void appendScratch();
  void freeText();
  void setOneShotFormat(const char* format);

  friend TRV_BASE_API TRV_COStream& kTrvOut(TRV_COStream& stream);
  friend TRV_BASE_API TRV_COStreamManip setFormat(const char* format);

  std::string m_scratch;      // the item being appended
  char* m_pText = nullptr;    // collected text; null when empty
  char* m_pFormat = nullptr;  // one-shot format of the next item; null when none
  unsigned m_length = 0;      // length of the collected text
};

// The one stream every module writes its messages to. Built first while the base library
// loads and never destroyed.
extern TRV_BASE_API TRV_COStream& trvBeep;

// Appends "\n" and prints the collected text on the command line.
TRV_BASE_API TRV_COStream& endl(TRV_COStream& stream);
// Prints the collected text on the command line as it is, then drops it. An empty
// stream prints nothing.
TRV_BASE_API TRV_COStream& kTrvOut(TRV_COStream& stream);
// Makes format (copied; null clears) the one-shot format of the next item. A format set
// while another is pending replaces it.
TRV_BASE_API TRV_COStreamManip setFormat(const char* format);

// Prints (levels below 10) or shows (from 10 on) "+... WORD: text" for the level and
// abandons the operation for severe and program errors. Answers 0.
TRV_BASE_API int trv_beepDBX(const CString& text, unsigned short level);
