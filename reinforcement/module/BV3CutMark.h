#pragma once
// A remembered cut point of a laying or a mesh row and whether its marker is drawn. Shared by
// the set-of-bars views and the mesh fields, which both file lists of them.
#include "AcGePoint3d.h"

struct BV3CutMark {
  int m_DrawCut = 0;
  AcGePoint3d m_PtCut;
};
