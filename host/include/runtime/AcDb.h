#pragma once
#include <cstdint>

// Enumerations of the database layer. Where a number is filed, compared or reaches a
// module, it is the host's number.
namespace AcDb {

enum OpenMode : int {
  kForRead = 0,
  kForWrite = 1,
  kForNotify = 2,
};

enum FilerType : int {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9,
};

enum DeepCloneType : int {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11,
};

enum OsnapMode : int {
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIns = 6,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10,
};

enum Intersect : int {
  kOnBothOperands = 0,
  kExtendThis = 1,
  kExtendArg = 2,
  kExtendBoth = 3,
};

enum Planarity : int {
  kNonPlanar = 0,
  kPlanar = 1,
  kLinear = 2,
};

enum SubentType : int {
  kNullSubentType = 0,
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3,
};

enum Poly2dType : int {
  k2dSimplePoly = 0,
  k2dFitCurvePoly = 1,
  k2dQuadSplinePoly = 2,
  k2dCubicSplinePoly = 3,
};

enum Visibility : int {
  kVisible = 0,
  kInvisible = 1,
};

// Hundredths of a millimetre, or one of the special values.
enum LineWeight : int {
  kLnWt000 = 0,
  kLnWt018 = 18,
  kLnWt025 = 25,
  kLnWt035 = 35,
  kLnWt050 = 50,
  kLnWt070 = 70,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3,
};

// Numeric drawing versions: 19 or lower is R12, 21 is R14, 23 and later the 2000 format.
enum AcDbDwgVersion : int {
  kDHL_MC0_0 = 0,
  kDHL_1012 = 19,
  kDHL_1013 = 20,
  kDHL_1014 = 21,
  kDHL_1500 = 22,
  kDHL_1015 = 23,
  kDHL_1800a = 24,
  kDHL_1800 = 25,
  kDHL_CURRENT = kDHL_1800,
};

enum MaintenanceReleaseVersion : int {
  kMRelease0 = 0,
  kMReleaseCurrent = 76,
};

enum SaveType : int {
  kR12Save = 0,
  kR13Save = 1,
  k2000Save = 2,  // the R2000 files the host writes
};

enum DxfCode : int {
  kDxfInvalid = -9999,
  kDxfStart = 0,
  kDxfText = 1,
  kDxfXCoord = 10,
  kDxfReal = 40,
  kDxfInt16 = 70,
  kDxfInt32 = 90,
  kDxfSubclass = 100,
  kDxfHardPointerId = 340,
  kDxfSoftPointerId = 330,
  kDxfBool = 290,
  kDxfXdAsciiString = 1000,
  kDxfRegAppName = 1001,
};

}  // namespace AcDb
