#pragma once
// The named drawing style of reinforcement meshes: for every kind of line and text that the
// mesh drawing produces, its appearance, and the words, suffixes, sizes and switches with
// which laid meshes, mesh fields, drawing meshes and the mesh parts of bar-mark views are
// labelled. Styles are entries of the dictionary "TRV_MESHSTYLE" of the named-objects
// dictionary (trv_meshstyles.h finds them and applies them to draw contexts).
#include <cstdint>
#include <set>
#include <vector>

#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CCustomArrangement.h"
#include "TRV_CMSEnums.h"
#include "TRV_CNBEnums.h"
#include "TRV_CStyleLine.h"
#include "TRV_CStyleText.h"
#include "trv_rein_api.h"

class AcDbEntity;
class AcGiCommonDraw;
class AcGiTextStyle;

class TRV_REIN_API TRV_CMeshStyle : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRV_CMeshStyle);

  // What the companion application fills in; 0 to 4 are the five standard styles.
  enum StyleType : std::int32_t {
    kStandard = 0,
    kTrvi18 = 1,
    kTrvi25 = 2,
    kTrvi35 = 3,
    kTrvi50 = 4
  };

  // The built-in defaults; then, with the companion application, its defaults for `type`.
  explicit TRV_CMeshStyle(StyleType type = kStandard);
  ~TRV_CMeshStyle() override;

  // Whether `style` points to a mesh style that still exists. Mesh fields keep a run-time
  // pointer to their style and test it here before use: a destroyed style is no longer live.
  static bool isLive(const TRV_CMeshStyle* style);

  // ---- fields ----
  void setLayer(CString layer);
  double getTiltAngle() const { return m_TiltAngle; }
  void setTiltAngle(double angle);

  // Line kinds 0..24 and text kinds 0..34 are not checked. The getters assert read access,
  // the setters write access.
  const TRV_CStyleLine& getMSLine(int kind) const;
  void setMSLine(int kind, const TRV_CStyleLine& line);
  const TRV_CStyleText& getMSText(int kind) const;
  // Writable access for the mesh drawing, which repairs out-of-range factors in memory; no
  // open check.
  TRV_CStyleText& getMSText(int kind) { return m_MSText[kind]; }
  void setMSText(int kind, const TRV_CStyleText& text);

  TRV_CMSEnums::FrameForm getFrameForm() const;
  void setFrameForm(TRV_CMSEnums::FrameForm form);
  int getAdjSize() const;
  void setAdjSize(int on);
  int getMultiAtNum() const;
  void setMultiAtNum(int on);
  int getAxis() const;
  void setAxis(int on);
  int getIsActual() const;
  void setIsActual(int on);
  const TRV_CMSEnums::Intersec& getIntersec() const { return m_Intersec; }
  void setIntersec(const TRV_CMSEnums::Intersec& mode);

  // Arrangement indexes below the list length, vector indexes 0..4; neither is checked.
  int isCustomArranged(int i) const { return m_CA[i].m_CustomArranged; }
  void setCustomArranged(int i, int on) { m_CA[i].m_CustomArranged = on; }
  const AcGeVector3d& getCAVector(int i, int j) const { return m_CA[i].m_Vectors[j]; }
  void setCAVector(int i, int j, const AcGeVector3d& vector) { m_CA[i].m_Vectors[j] = vector; }
  double getCALocationDist(int i) const { return m_CALocationDist[i]; }
  void setCALocationDist(int i, double distance) { m_CALocationDist[i] = distance; }
  int getNrOfCustomArrangements() const { return static_cast<int>(m_CA.size()); }

  double getCappedSupernatant() const { return m_CappedSupernatant; }
  void setCappedSupernatant(double value);
  double getCappedGap() const { return m_CappedGap; }
  void setCappedGap(double value);
  const TRV_CNBEnums::Units& getUnit() const { return m_Unit; }
  void setUnit(const TRV_CNBEnums::Units& unit);
  const CString& getBendingDiamText() const { return m_BendingDiamText; }
  void setBendingDiamText(const CString& text);
  const CString& getOverlap() const { return m_Overlap; }
  void setOverlap(const CString& text);
  const CString& getDistance() const { return m_Distance; }
  void setDistance(const CString& text);
  const CString& getAlong() const { return m_Along; }
  void setAlong(const CString& text);
  const CString& getAcross() const { return m_Across; }
  void setAcross(const CString& text);
  CString getText4Dim() const { return m_Text4Dim; }
  void setText4Dim(const CString& text);
  CString getStirrupB() const { return m_StirrupB; }
  void setStirrupB(const CString& text);
  CString getStirrupBT() const { return m_StirrupBT; }
  void setStirrupBT(const CString& text);
  CString getStirrupBend() const { return m_StirrupBend; }
  void setStirrupBend(const CString& text);
  // Non-zero: lap lengths with one decimal place. Kept in the first 4 bytes of the
  // lap-length block.
  int getLapPrecision() const;
  void setLapPresicion(int precision);

  // Copies another style's data (null: the defaults of a new style of type 0); the actual
  // flag, the count at label and the text-style object stay. Asserts write access.
  void setData(const TRV_CMeshStyle* other);

  // Whether laid meshes or bar-mark views of the current document use this style; with
  // `users`, collects their mesh fields and views and answers whether any was found.
  int isUsed(std::set<AcDbEntity*>* users = nullptr) const;

  // ---- lookup and drawing (trv_meshstyles.cpp) ----
  // The style's entry name in the working database's dictionary; "STANDARD" when the style
  // is erased, has no id or is not an entry.
  CString getMSObjName() const;
  // The companion application's layer for the style when it is loaded, else the stored one.
  CString getLayer() const;
  // Append the ids of the linetypes (text styles) that the records name and the style's
  // database holds; the array is not emptied first.
  void getAllLinetypes(AcDbObjectIdArray& ids) const;
  void getAllTextstyles(AcDbObjectIdArray& ids) const;
  // Puts colour, linetype, linetype scale 1.0 and lineweight of line kind `kind` on the
  // traits of `draw` (when given) and answers the kind's length, converted to the viewport
  // when `convert` is non-zero; an unset length is answered unchanged.
  double set_MeshLine(AcGiCommonDraw* draw, const AcDbEntity* entity,
                      TRV_CMSEnums::LineName kind, int convert) const;
  // Puts colour and lineweight of text kind `kind` on the traits (when draw is given) and
  // answers the style's text-style object set up for the kind. The object belongs to the
  // style and is overwritten by its next call.
  const AcGiTextStyle& set_Textstyle(AcGiCommonDraw* draw, TRV_CMSEnums::TextName kind,
                                     double factor) const;

  // ---- records (TRV_CMeshStyle_record.cpp) ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  static constexpr Adesk::Int32 kCurrentVersion = 807;
  static constexpr Adesk::Int32 kMarker = 12345663;
  static constexpr int kNrOfLines = TRV_CMSEnums::kNrOfLines;
  static constexpr int kNrOfTexts = TRV_CMSEnums::kNrOfTexts;
  static constexpr int kLapBlockSize = 20;

 private:
  TRV_CMeshStyle(const TRV_CMeshStyle&) = delete;
  TRV_CMeshStyle& operator=(const TRV_CMeshStyle&) = delete;

  void setLapPresicionRaw(int precision);
  struct Record;
  friend struct Record;

  CString m_Layer = "T__MATT";
  double m_TiltAngle = 0.0;
  TRV_CStyleLine m_MSLine[kNrOfLines];
  TRV_CStyleText m_MSText[kNrOfTexts];
  AcGiTextStyle* m_pTextStyle = nullptr;  // owned; set up anew by each set_Textstyle
  TRV_CMSEnums::FrameForm m_FrameForm = TRV_CMSEnums::kFrameForm0;
  int m_AdjSize = 0;
  int m_MultiAtNum = 0;
  int m_Axis = 0;
  int m_IsActual = 0;
  TRV_CMSEnums::Intersec m_Intersec = TRV_CMSEnums::kIntersec0;
  std::vector<TRV_CCustomArrangement> m_CA;
  std::vector<double> m_CALocationDist;
  double m_CappedSupernatant = 0.2;
  double m_CappedGap = 0.05;
  TRV_CNBEnums::Units m_Unit = TRV_CNBEnums::kMeter;
  CString m_BendingDiamText = "ds";
  CString m_Overlap;
  CString m_Distance;
  CString m_Along;
  CString m_Across;
  CString m_Text4Dim;
  CString m_StirrupB = "-B";
  CString m_StirrupBT = "-BT";
  CString m_StirrupBend;
  // Bytes 0-3 the lap precision (32-bit, little-endian); 4-19 the dimension text of records
  // older than version 800 (zero-terminated), otherwise zero.
  char m_LapBytes[kLapBlockSize];
  TRV_CBinBlock<kLapBlockSize> m_LapBlock{m_LapBytes};
};
