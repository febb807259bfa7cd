#pragma once
// The set-of-bars view: one stretch of a laying line along which its single-bar views lie.
// Only what the bar marks and bar views read of it is here so far: its spacing, text-block
// connection, drawing switches, length, children, running metres, arrows, the pointers and
// arrows its label drawing calls back for, and its own part of the record (the laying
// base's part and the class registration come with the layings' records).
#include <cfloat>
#include <cstdint>
#include <vector>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "BV3CutMark.h"
#include "TRV_CBinBlock.h"
#include "TRV_CLayingBase.h"
#include "TRV_CSLSoBData.h"
#include "TRV_CVpDepData.h"
#include "trv_rein_api.h"

class AcDbPolyline;
class AcGiCommonDraw;

class TRV_CCPRMFrame;
class TRV_CRcSBView;
class TRV_CRcStyle;

class TRV_REIN_API TRV_CRcSoBView : public TRV_CLayingBase {
 public:
  explicit TRV_CRcSoBView(ViewType viewType = kOrig_SoB);
  ~TRV_CRcSoBView() override;

  // The object as a set-of-bars view, or null.
  static TRV_CRcSoBView* cast(const AcRxObject* object) {
    return dynamic_cast<TRV_CRcSoBView*>(const_cast<AcRxObject*>(object));
  }

  // The laying line's style; null without a laying line.
  const TRV_CRcStyle* getRcStyle() const override;

  // The spacing of the bars, stored in metres. 0 when the laying line lays single bars and
  // keepFlag is 0; with unitFlag the value is given in the laying style's unit.
  double getMaxDistOfBars(int unitFlag, int keepFlag) const;
  void setMaxDistOfBars(double distance);
  TRV_CRcEnums::TBConnection getTBConnection() const { return m_TBConnection; }
  void setTBConnection(TRV_CRcEnums::TBConnection connection);
  // Not linear unless the laying is an arrow, pointer-2 or harp laying; else whether the
  // polyline's first segment is an arc.
  TRV_CRcEnums::PartLengthType getPartLengthType() const;
  int getDrawBaseLine() const { return m_DrawBaseLine; }
  int getDrawLinLayDist() const { return m_DrawLinLayDist; }
  int getDrawAllBars() const { return m_DrawAllBars; }
  // The number of bars shown for entry i (0 to 2); 0 for another index.
  long getNrBarsDispl(int i) const;
  // The stored offsets of its lap and dimension texts; entry 3 belongs to the spiral summary
  // dimension.
  const std::vector<AcGeVector3d>& getBV2LapText() const { return m_BV2LapText; }
  double getLength() const { return m_Length; }
  // Sets the length when the pointer is not null; the view must be open for write.
  void initGeoSoB(const double* length);

  // The number of bars counted for running metres; *flag (when given) tells whether a
  // running-metre frame decided it.
  int getNrOfChildren4CPRM(int* flag) const;
  // The index of the first null id in the child list (the pointer laying's dummy bars start
  // there); -1 when there is none.
  int find1stDummyBar() const;
  // The running-metre length of the group: 0.0 outside every running-metre frame.
  double getCPRMLength() const;

  // Its i-th single-bar view opened for read; null for an index outside the list, a null id
  // or another class.
  const TRV_CRcSBView* getChildNrView(int i) const;

  // ---- arrows ----
  // Stores v (a world vector already free of the secondary-scale correction) in the view's
  // own frame: index -1 appends it with an empty cut-mark list, another index replaces that
  // arrow and empties its list (an index outside the list changes nothing).
  void addArrow(const AcGeVector3d& v, int index);
  int getNrOfArrows() const { return static_cast<int>(m_VecArrowsSoBBV3.size()); }
  // Arrow i as a world vector from the insertion point; the zero vector outside the list.
  AcGeVector3d getVecArrowNr(int i) const;
  // 1 for a pointer laying whose own polyline starts elsewhere than it ends and not at the
  // origin: the extra pointer along that polyline.
  int hasABV3PtrSpecial() const;
  const std::vector<std::vector<BV3CutMark>>& getCutMarks() const { return m_CutMarks; }
  std::vector<std::vector<BV3CutMark>>& getCutMarksNc() { return m_CutMarks; }

  // ---- the label data per viewport (as the laying line's) ----
  const TRV_CSLSoBData& getSLSoBData(const AcGiCommonDraw* draw) const { return m_SLSoBData.getData(draw); }
  TRV_CSLSoBData& getSLSoBDataNc(const AcGiCommonDraw* draw) { return m_SLSoBData.getDataNc(draw); }
  const TRV_CSLSoBData& getSLSoBDataId(const AcDbObjectId& id) const { return m_SLSoBData.getDataId(id); }
  TRV_CSLSoBData& getSLSoBDataIdNc(const AcDbObjectId& id) { return m_SLSoBData.getDataIdNc(id); }

  // ---- further stored values ----
  double getShownLength() const { return m_ShownLength; }
  double distTo1stBarDBX() const { return m_DistTo1stBar; }
  void setDistToFirstBar(double distance) { m_DistTo1stBar = distance; }
  int getDrawNoBars() const { return m_DrawNoBars; }
  int getDrawCutDisplay() const { return m_DrawCutDisplay; }
  int getDrawFilled() const { return m_DrawFilled; }
  double getAngle4Laying() const { return m_Angle4Laying; }
  int getNewTextPosBlckAtArc() const { return m_Extension.m_NewTextPosBlckAtArc; }
  void setNewTextPosBlckAtArc() { m_Extension.m_NewTextPosBlckAtArc = 1; }
  long getLL2LLOffset() const { return m_Extension.m_LL2LLOffset; }
  void setLL2LLOffset(long offset) { m_Extension.m_LL2LLOffset = static_cast<std::int32_t>(offset); }

  // ---- spiral layings ----
  // The start of the spiral's summary dimension (i = 0) or that point moved by the second
  // arrow (i = 1), from the first child's corner points; the insertion point moves there. The
  // view must have two arrows and a first child (the assertion box and the insertion point
  // otherwise).
  AcGePoint3d getPtInsertSpiral(int i);

  // ---- what the label drawing calls back for ----
  // The pointers of a pointer laying from the insertion point to each arrow's end and, for
  // the extra pointer, to the start of the view's own polyline, which is drawn as well. The
  // cut markers wait for the bars' cut test. Always 1.
  int drawBV3Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const;
  // The arrows of a section laying from the insertion point to each of its bars; with a harp
  // line, while dragging, the stroke from the harp line to each bar instead. Always 1.
  int drawS1Arrows(AcGiCommonDraw* draw, const AcDbPolyline& frame) const;

  // ---- the view's own part of the record, after the laying base's part ----
  Acad::ErrorStatus dwgOutFieldsSoB(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFieldsSoB(AcDbDwgFiler* filer, long version);
  Acad::ErrorStatus dxfOutFieldsSoB(AcDbDxfFiler* filer) const;
  Acad::ErrorStatus dxfInFieldsSoB(AcDbDxfFiler* filer, long version);

 protected:
  // A pointer laying files no ids from its first dummy bar on.
  int filedChildCount() const override;

 private:
  template <class In>
  void readFields(In& in, long version);
  template <class Out>
  void writeFields(const Out& out) const;
  // One line of the section drawing: a straight line, or while dragging with a harp line
  // the stroke from the harp line.
  void drawLineTo(AcGiCommonDraw* draw, const AcGePoint3d& to, int fromHarp) const;

  // The extension block, filed as one 12-byte chunk.
  struct Extension {
    std::int32_t m_NewTextPosBlckAtArc = 0;
    std::int32_t m_Unused = 0;
    std::int32_t m_LL2LLOffset = 0;
  };
  static_assert(sizeof(Extension) == 12, "the extension block is filed as 12 bytes");

  std::vector<AcGeVector3d> m_VecArrowsSoBBV3;
  std::vector<std::vector<BV3CutMark>> m_CutMarks;
  double m_ShownLength = 0.0;
  double m_DistTo1stBar = -FLT_MAX;
  int m_DrawNoBars = 0;
  int m_DrawCutDisplay = 0;
  int m_DrawFilled = 1;
  TRV_CVpDepData<TRV_CSLSoBData> m_SLSoBData;
  double m_Angle4Laying = -DBL_MAX;
  Extension m_Extension;
  TRV_CBinBlock<12> m_ExtensionBlock{reinterpret_cast<char*>(&m_Extension)};
  double m_MaxDistOfBars = 0.0;
  TRV_CRcEnums::TBConnection m_TBConnection = TRV_CRcEnums::kMid;
  int m_DrawBaseLine = 1;
  int m_DrawLinLayDist = 1;
  int m_DrawAllBars = 0;
  long m_NrBarsDispl[3] = {0, 0, 0};
  std::vector<AcGeVector3d> m_BV2LapText;
  double m_Length = 0.0;
};

// The first running-metre frame of the working drawing that holds the point; null when none.
TRV_REIN_API TRV_CCPRMFrame* getCPRMFrame4Pt(const AcGePoint3d& point);
