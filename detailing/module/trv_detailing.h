#pragma once
// Names the detailing module's parts share.

// The application name of the module and of each of its class registrations.
inline constexpr const char* kTrvDetAppName = "TARPLAN_DBX";
// The companion application, named to the older-version warning of the readers.
inline constexpr const char* kTrvDetCompanion = "Tarplan.ARX";

// Texts of the module's string table (German only).
enum TRV_DetString : unsigned {
  kStrUndefined = 2,
  kStrFinished = 3,
  kStrRaw = 4,
  kStrHalf = 5,
  kStrTopView = 6,
  kStrUserBlock = 7,
  kStrKindOfMark = 8,
  kStrAbove = 9,
  kStrBelow = 10,
  kStrOrientation = 11,
  kStrReferencePoint = 12,
  kStrSymbolInsertion = 13,
  kStrDefaultTextPosition = 14,
  kStrUserTextPosition = 15,
  kStrPrefix = 16,
  kStrSuffix = 17,
  kStrAssociative = 18,
  kStrNotAssociative = 19,
  kStrDimStyle = 20,
  kStrBlockMissing = 21,
  kStrSymbolNotInProxy = 22,
  kStrDamagedMark = 23,
  kStrPosStyle = 24,
  kStrPosLabel = 25,
  kStrPosTextLine1 = 26,
  kStrPosTextLine2 = 27,
  kStrPosInsertion = 28,
  kStrPosStartPoint = 29,
  kStrPosEndPoint = 30,
};

// The module's text of the id, or the German fallback when the table lacks it.
class CString;
CString trvDetString(TRV_DetString id);
