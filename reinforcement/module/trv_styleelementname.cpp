#include "trv_styleelementname.h"

#include "TRV_COStream.h"
#include "trv_moduleglue.h"

CString trvCheckStyleElementName(const CString& stored, bool tableLacksName, UINT kindId,
                                 const char* kindFallback, const CString& replacement,
                                 CString& lastMissing, int& repeatCount) {
  if (stored != lastMissing)
    repeatCount = 0;
  else
    ++repeatCount;
  // An empty name sets no style, so no table lacks it: replacing it would change the
  // record on every save and read.
  if (!tableLacksName || stored.IsEmpty()) return stored;
  if (repeatCount == 0) {
    // The strings are loaded anew for each hint, in the thread's language of the moment.
    const CString notFound = trvLoadString(407, "%s nicht gefunden");
    const CString kind = trvLoadString(kindId, kindFallback);
    const CString insteadOf = trvLoadString(267, "Verwende an Stelle von '%s' %s");
    const CString replacedBy = kind + " '" + replacement + "'";
    CString sentence;
    sentence.Format(insteadOf, static_cast<const char*>(stored), static_cast<const char*>(replacedBy));
    trvBeep << setFormat(notFound) << kind << "!\n" << sentence << kTrvHint;
  }
  lastMissing = stored;
  return replacement;
}
