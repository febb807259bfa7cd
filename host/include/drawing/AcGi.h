#pragma once
#include "AdeskTypes.h"
#include "AcCmEntityColor.h"
#include "HostApi.h"

// The drawing enumerations and the small value types the drawing interfaces pass.

// Regen types carry any int: the host uses 2 to 6, capture contexts report their own codes
// (11 and above) and callers compare them as plain numbers.
enum AcGiRegenType : int {
  eAcGiRegenTypeInvalid = 0,
  kAcGiStandardDisplay = 2,
  kAcGiHideOrShadeCommand = 3,
  kAcGiShadedDisplay = 4,
  kAcGiForExplode = 5,
  kAcGiSaveWorldDrawForProxy = 6
};

enum AcGiArcType : int { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };

enum AcGiFillType : int { kAcGiFillAlways = 1, kAcGiFillNever = 2 };

enum AcGiColorIntensity : int {
  kAcGiMinColorIntensity = 0,
  kAcGiColorIntensity1 = 1,
  kAcGiColorIntensity2 = 2,
  kAcGiColorIntensity3 = 3,
  kAcGiColorIntensity4 = 4,
  kAcGiColorIntensity5 = 5,
  kAcGiColorIntensity6 = 6,
  kAcGiMaxColorIntensity = 6
};

enum AcGiDeviationType : int {
  kAcGiMaxDevForCircle = 0,
  kAcGiMaxDevForCurve = 1,
  kAcGiMaxDevForBoundary = 2,
  kAcGiMaxDevForIsoline = 3,
  kAcGiMaxDevForFacet = 4
};

// Passed through to the contexts untouched; no host code looks inside.
struct AcGiClipBoundary;
class AcGiEdgeData;
class AcGiFaceData;
class AcGiVertexData;
class AcGiOwnerDraw;
