#pragma once
// The common base of everything that carries a position label: bar marks and laid meshes.
// It holds no data; what it answers it finds out by a run-time cast to one of the two.
#include <utility>

#include "CString.h"
#include "trv_rein_api.h"

class TRV_CBarMark;
class TRV_CMeshPlaced;

// A position label (first) with its sub-label (second).
using TRV_LabelPair = std::pair<CString, CString>;

class TRV_REIN_API TRV_CMeshBarBase {
 public:
  TRV_CMeshBarBase() = default;
  TRV_CMeshBarBase(const TRV_CMeshBarBase&) {}
  TRV_CMeshBarBase& operator=(const TRV_CMeshBarBase&) { return *this; }
  virtual ~TRV_CMeshBarBase();

  // The position as a bar mark, or null for a laid mesh.
  operator const TRV_CBarMark*() const;
  // The position as a laid mesh, or null for a bar mark.
  operator const TRV_CMeshPlaced*() const;

  // The label pair of the bar mark or of the laid mesh.
  const TRV_LabelPair& getLabelSubLabel() const;
  // 1 for a bar mark, 0 for a laid mesh.
  int isExtract() const;
};
