#pragma once
// The common base of everything that carries a position label: bar marks and laid meshes.
// It holds no data; what it answers it finds out by a run-time cast to one of the two.
#include <utility>

#include "CString.h"
#include "TRV_CParamEnums.h"
#include "trv_rein_api.h"

class TRV_CAcMeshField;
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
  operator TRV_CBarMark*();
  // The position as a laid mesh, or null for a bar mark.
  operator const TRV_CMeshPlaced*() const;
  operator TRV_CMeshPlaced*();
  // The mesh field of a laid mesh; null for a bar mark (and for a sheet without a field).
  operator const TRV_CAcMeshField*() const;
  operator TRV_CAcMeshField*();

  // The label pair of the bar mark or of the laid mesh.
  const TRV_LabelPair& getLabelSubLabel() const;
  // 1 for a bar mark, 0 for a laid mesh. Virtual: the numbering orders every object of a
  // label by it, and a run-time cast per comparison weighed on each drawing.
  virtual int isExtract() const;
  int isAStirrup() const;

  // A comparison between a bar mark and a laid mesh is always made by the bar mark; an
  // object is equal to itself without asking either class.
  int equal(const TRV_CMeshBarBase& other) const;
  // Likeness always asks with 1, whatever n is.
  int like(const TRV_CMeshBarBase& other, int n) const;
  // Only a laid mesh becomes like another laid mesh; any other pairing changes nothing.
  void makeLike(const TRV_CMeshBarBase& other);

  // The number of pieces of the position in the bar group (empty: every group): 0.0 for a
  // bar mark; a laid mesh counts once per insert of its block when meshes in blocks are
  // counted, and a stirrup mesh by its stirrup pieces.
  double getRealMulti(const CString& group) const;

  // The position manager's hooks: the numbering of laid meshes, which bar marks share.
  static bool posSort(const TRV_LabelPair& a, const TRV_LabelPair& b);
  static TRV_LabelPair nextPos(const TRV_LabelPair& pos);
  static TRV_LabelPair firstPos(const CString& subLabel);
  static void newGreatest();
  static void destroyPM();
  static CString msg4Empty();
  // A bar mark entering or leaving the manager has the bar-mark grid of its kind (stirrup
  // mesh or ordinary) drawn again; a laid mesh changes nothing.
  static void objectAddedToPM(const TRV_CMeshBarBase* position);
  static void objectDeletedFromPM(const TRV_CMeshBarBase* position);
};

// The label pair with both strings trimmed of white space at either end, as labels are kept.
TRV_REIN_API TRV_LabelPair trvTrimmedLabel(const TRV_LabelPair& label);

// The label that follows pos: the counting part (the label without as many leading and
// trailing characters as prefix and suffix have) advances by mode, numbers padded with
// zeros to the length of start; then prefix and suffix are put round it again. The
// sub-label stays.
TRV_REIN_API TRV_LabelPair trvGetNextPos(const TRV_LabelPair& pos, const CString& prefix, const CString& suffix,
                                         const TRV_CParamEnums::CountMode& mode, const CString& start);
