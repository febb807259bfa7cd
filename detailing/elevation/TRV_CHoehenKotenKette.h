#pragma once
// The elevation-mark chain: an invisible entity in the block of its marks that holds what all
// marks of one height system share (the zero line through a reference point along the zero
// direction, the angle from it to the direction in which heights grow, the height of the zero
// line, two display switches) and the list of its marks, the first of which controls the
// chain. It computes the height of a point for its marks, moves a mark to a given height, and
// keeps its zero direction in step when its marks are transformed. Its records are in
// TRV_CHoehenKotenKette_record.cpp.
#include <memory>
#include <vector>

#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "TRV_CBinBlock.h"
#include "trv_det_api.h"
#include "trv_objectopen.h"

class TRV_CHoehenKote;

class TRV_DET_API TRV_CHoehenKotenKette : public AcDbEntity {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CHoehenKotenKette);

  static constexpr Adesk::Int32 kCurrentVersion = 2;
  // Records up to this version carry no normal-as-direction switch.
  static constexpr Adesk::Int32 kLastVersionWithoutNormalSwitch = 1;
  static constexpr Adesk::Int32 ms_kTestValue = 1741791475;
  static constexpr const char* kSource = "\\src\\gm\\cpp\\DBX\\LMCHAIN";
  // The record's items, declared once for DWG and the DXF writer (TRV_CHoehenKotenKette_record.cpp).
  struct Record;

  // Zero direction (1, 0, 0) through the origin, heights growing at a right angle, base 0.
  TRV_CHoehenKotenKette();
  TRV_CHoehenKotenKette(const AcGeVector3d& zeroDirection, const AcGePoint3d& referenzPunkt,
                        double koordinatenZuwachs, double basisHoehe);
  ~TRV_CHoehenKotenKette() override;
  TRV_CHoehenKotenKette(const TRV_CHoehenKotenKette&) = delete;
  TRV_CHoehenKotenKette& operator=(const TRV_CHoehenKotenKette&) = delete;

  // ---- shared values; the setters redraw every mark ----
  AcGeVector3d zeroDirection() const;
  void zeroDirection(const AcGeVector3d& direction);
  // Radians about the mark normal, from the zero direction to the direction of growth.
  double koordinatenZuwachs() const;
  void koordinatenZuwachs(double angle);
  double basisHoehe() const;
  void basisHoehe(double height);
  AcGePoint3d referenzPunkt() const;
  void referenzPunkt(const AcGePoint3d& point);
  void moveReferenzPunkt(const AcGeVector3d& offset);
  bool plusPrefix() const;
  void plusPrefix(bool on);
  bool useNormalAsDir() const;
  void useNormalAsDir(bool on);
  bool superscript() const { return m_Options[kSuperscriptByte] != 0; }

  // ---- the marks ----
  const AcArray<AcDbSoftPointerId>& getMarkIds() const { return m_MarkIds; }
  void add(const TRV_CHoehenKote& mark);
  void remove(const TRV_CHoehenKote& mark);
  void removeAll();
  // Drops entry `index` of the list, whatever it names (a damaged link).
  void removeMarkAt(int index);
  // The list replaced as a whole (damaged entries mended once the drawing is read).
  void setMarkIds(const AcArray<AcDbSoftPointerId>& ids);
  bool isControllingKote(const TRV_CHoehenKote& mark) const;
  // Every listed mark is among ids (an empty chain: true).
  bool allKotenSelected(const AcDbObjectIdArray& ids) const;
  // The same against the companion's selection.
  bool allKotenSelected() const;
  std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> openAllLevelMarksForWriting() const;
  std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> openAllLevelMarksForReading() const;

  // ---- heights ----
  // The height at point: rounded to `rounding` (drawing units per metre apply), the distance
  // weighed by |factor| (a negative factor may be replaced by the companion's choice) and
  // lengthFactor. Remembers matrix for the four-argument form. Extreme (finite) chain values can
  // make it infinite: callers then keep what they have.
  double hoehe(const AcGePoint3d& point, double rounding, const AcGeMatrix3d& matrix,
               double& factor, double lengthFactor) const;
  double hoehe(const AcGePoint3d& point, double rounding, double& factor,
               double lengthFactor) const;
  // Moves mark so that it shows height, measured from reference's place.
  void positionMarkAt(TRV_CHoehenKote* mark, TRV_CHoehenKote* reference, double height);
  // Puts the zero line through the first mark, at the height that mark shows.
  void normalizeReferenzpunkt();
  // Keeps the zero direction in step with a transformation of the marks.
  Acad::ErrorStatus transformBy2(const AcGeMatrix3d& xform);

  // ---- host ----
  Acad::ErrorStatus audit(AcDbAuditInfo* info) override;
  // A chain moves only through its marks.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  static constexpr int kSuperscriptByte = 4;

  // The first mark, open for read for the holder's lifetime (see hoehe).
  class FirstMark;

  void redrawAll() const;
  std::vector<TRV_CAutoAcPtr<TRV_CHoehenKote>> openAllLevelMarks(AcDb::OpenMode mode) const;
  Acad::ErrorStatus readDxf(AcDbDxfFiler* filer);

  AcArray<AcDbSoftPointerId> m_MarkIds;
  AcGeVector3d m_ZeroDirection{1, 0, 0};
  double m_KoordinatenZuwachs;
  double m_BasisHoehe = 0.0;
  AcGePoint3d m_ReferenzPunkt;
  bool m_PlusPrefix = true;
  bool m_UseNormalAsDir = false;
  char m_Options[8] = {};
  TRV_CBinBlock<8> m_OptionBlock{m_Options};
  mutable AcGeMatrix3d m_LastMatrix;
};
