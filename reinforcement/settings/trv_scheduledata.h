/*
 * Carries schedule and drawing-list values as loose bundles of numbers and texts. The setters
 * store their argument unchecked, apart from the numbered heading line of the project header, so
 * ranges, units and consistency rest with whoever fills a record. The text lists of drawing sheets
 * and built-in parts grow by appending and are read by zero-based index through one shared
 * bounds-checking helper. Records do not refer to each other, and no order of calls is needed
 * except where the position in a list carries a meaning.
 */
#pragma once
// Value records of schedules and drawing lists. The companion application fills and reads
// them; this module only keeps one project header in the list-mesh store. Plain classes:
// no base, no virtual functions, member-wise copies, no persistence of their own. Getters
// return copies or const references as the companion expects them.
#include "AcGePoint3d.h"
#include "AdeskTypes.h"
#include "CString.h"
#include "trv_rein_api.h"

// One schedule row.
class TRV_REIN_API TRV_CSCData {
 public:
  int getMainPos() const { return m_MainPos; }
  void setMainPos(int value) { m_MainPos = value; }
  int getSecPos() const { return m_SecPos; }
  void setSecPos(int value) { m_SecPos = value; }
  int getCount() const { return m_Count; }
  void setCount(int value) { m_Count = value; }
  double getLength() const { return m_Length; }
  void setLength(double value) { m_Length = value; }
  // Returned by value, so the text a caller holds stays as it was when setName runs later or the
  // row is destroyed.
  CString getName() const { return m_Name; }
  void setName(const CString& value) { m_Name = value; }
  CString getMaterial() const { return m_Material; }
  void setMaterial(const CString& value) { m_Material = value; }
  double getWeight() const { return m_Weight; }
  void setWeight(double value) { m_Weight = value; }
  double getCircum() const { return m_Circum; }
  void setCircum(double value) { m_Circum = value; }
  // Text, unlike the integer main position above: an empty text shows that nothing was set, while
  // a main position of 0 may be either the start value or a stored one.
  CString getCorMainPos() const { return m_CorMainPos; }
  void setCorMainPos(const CString& value) { m_CorMainPos = value; }
  CString getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  // The class declares no constructor, so these initializers are what keeps a fresh row from
  // carrying indeterminate numbers; the CString members start empty by themselves.
  int m_MainPos = 0;
  int m_SecPos = 0;
  int m_Count = 0;
  double m_Length = 0.0;
  CString m_Name;
  CString m_Material;
  double m_Weight = 0.0;
  double m_Circum = 0.0;
  CString m_CorMainPos;
  CString m_Appendix;
};

// The position type of a schedule.
class TRV_REIN_API TRV_CSCPostype {
 public:
  bool getPosType() const { return m_PosType; }
  void setPosType(bool value) { m_PosType = value; }
  int getStartPos() const { return m_StartPos; }
  void setStartPos(int value) { m_StartPos = value; }
  // A reference into the record: it is valid only while the record lives, and a later setAppendix
  // changes the text seen through it. Copy it to keep the old text.
  const CString& getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  // The flag and the start position are stored independently: setting one never adjusts or clears
  // the other.
  bool m_PosType = false;
  int m_StartPos = 0;
  CString m_Appendix;
};

// A schedule sum.
class TRV_REIN_API TRV_CSCSumData {
 public:
  double getArea() const { return m_Area; }
  void setArea(double value) { m_Area = value; }
  double getWeight() const { return m_Weight; }
  void setWeight(double value) { m_Weight = value; }
  CString getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  // Plain stored totals: nothing here adds up rows, so the caller accumulates before storing.
  // setWeight(12.5) followed by setWeight(7.5) leaves 7.5, not 20.0.
  double m_Area = 0.0;
  double m_Weight = 0.0;
  CString m_Appendix;
};

// The project header of schedules.
class TRV_REIN_API TRV_CProjectData {
 public:
  // Sizes m_Head and bounds setHead, while the heading getters use the fixed subscripts 0 to 8.
  // Lowering it would make the last getters read past the array; raising it needs further getters
  // for the new lines.
  static constexpr int kHeadLines = 9;

  CString getNumber() const { return m_Number; }
  CString getDescription() const { return m_Description; }
  CString getDescription2() const { return m_Description2; }
  CString getOwner() const { return m_Owner; }
  CString getOwner2() const { return m_Owner2; }
  const CString& getAppendix() const { return m_Appendix; }
  // The names count lines from 1 and the array from 0, so getHead1 reads m_Head[0] and getHead9
  // reads m_Head[8]. A line that was never set gives an empty text.
  CString getHead1() const { return m_Head[0]; }
  CString getHead2() const { return m_Head[1]; }
  CString getHead3() const { return m_Head[2]; }
  CString getHead4() const { return m_Head[3]; }
  CString getHead5() const { return m_Head[4]; }
  CString getHead6() const { return m_Head[5]; }
  CString getHead7() const { return m_Head[6]; }
  CString getHead8() const { return m_Head[7]; }
  CString getHead9() const { return m_Head[8]; }

  // For the companion application, which fills the header.
  void setNumber(const CString& value) { m_Number = value; }
  void setDescription(const CString& value) { m_Description = value; }
  void setDescription2(const CString& value) { m_Description2 = value; }
  void setOwner(const CString& value) { m_Owner = value; }
  void setOwner2(const CString& value) { m_Owner2 = value; }
  void setAppendix(const CString& value) { m_Appendix = value; }
  // line 1 to 9; other numbers are ignored
  void setHead(int line, const CString& value) {
    if (line >= 1 && line <= kHeadLines) m_Head[line - 1] = value;
  }

 private:
  CString m_Number;
  CString m_Description;
  CString m_Description2;
  CString m_Owner;
  CString m_Owner2;
  CString m_Appendix;
  CString m_Head[kHeadLines];
};

// The data of one drawing sheet.
class TRV_REIN_API TRV_CDrawingData {
 public:
  CString getDwgFilename() const { return m_DwgFilename; }
  CString getLayoutname() const { return m_Layoutname; }
  CString getPlanBez() const { return m_PlanBez; }
  CString getDatum() const { return m_Datum; }
  CString getBaut_1() const { return m_Baut1; }
  CString getBaut_2() const { return m_Baut2; }
  CString getErstel() const { return m_Erstel; }
  CString getMasstab() const { return m_Masstab; }
  CString getPlGr() const { return m_PlGr; }
  CString getZugPl() const { return m_ZugPl; }
  CString getPlanArt() const { return m_PlanArt; }
  // An index outside the list gives an empty text.
  CString getUserAtt(int index) const { return element(m_UserAtt, index); }
  CString getHandle() const { return m_Handle; }
  const CString& getAppendix() const { return m_Appendix; }

  void setDwgFilename(const CString& value) { m_DwgFilename = value; }
  void setLayoutname(const CString& value) { m_Layoutname = value; }
  void setPlanBez(const CString& value) { m_PlanBez = value; }
  void setDatum(const CString& value) { m_Datum = value; }
  void setBaut_1(const CString& value) { m_Baut1 = value; }
  void setBaut_2(const CString& value) { m_Baut2 = value; }
  void setErstel(const CString& value) { m_Erstel = value; }
  void setMasstab(const CString& value) { m_Masstab = value; }
  void setPlGr(const CString& value) { m_PlGr = value; }
  void setZugPl(const CString& value) { m_ZugPl = value; }
  void setPlanArt(const CString& value) { m_PlanArt = value; }
  // Appends, so the order of calls fixes the index: the first text added is the one getUserAtt(0)
  // returns. Filling the same record a second time puts the new texts behind the old ones instead
  // of replacing them.
  void addUserAtt(const CString& value) { m_UserAtt.Add(value); }
  void setHandle(const CString& value) { m_Handle = value; }
  void setAppendix(const CString& value) { m_Appendix = value; }

  // Public and static because TRV_CEbtData reads its own lists through it too. It has to return by
  // value: the answer for a bad index is a temporary, to which a reference would dangle.
  static CString element(const CStringArray& list, int index) {
    // The && stops at the first failing test, so the list is subscripted only with a valid index.
    // With two entries, 0 and 1 give their texts while -1 and 2 give an empty one. An entry stored
    // as empty text looks the same to the caller as a missing one.
    return index >= 0 && index < list.GetSize() ? list[index] : CString();
  }

 private:
  CString m_DwgFilename;
  CString m_Layoutname;
  CString m_PlanBez;
  CString m_Datum;
  CString m_Baut1;
  CString m_Baut2;
  CString m_Erstel;
  CString m_Masstab;
  CString m_PlGr;
  CString m_ZugPl;
  CString m_PlanArt;
  CStringArray m_UserAtt;
  CString m_Handle;
  CString m_Appendix;
};

// One revision-index entry.
class TRV_REIN_API TRV_CIndexData {
 public:
  // Index and date are texts kept exactly as passed; nothing here parses, formats or orders them,
  // so sorting entries by either needs the caller's own rule.
  CString getIndex() const { return m_Index; }
  CString getDate() const { return m_Date; }
  CString getName() const { return m_Name; }
  CString getDescription() const { return m_Description; }
  CString getHandle() const { return m_Handle; }
  const CString& getAppendix() const { return m_Appendix; }

  void setIndex(const CString& value) { m_Index = value; }
  void setDate(const CString& value) { m_Date = value; }
  void setName(const CString& value) { m_Name = value; }
  void setDescription(const CString& value) { m_Description = value; }
  void setHandle(const CString& value) { m_Handle = value; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  CString m_Index;
  CString m_Date;
  CString m_Name;
  CString m_Description;
  CString m_Handle;
  CString m_Appendix;
};

// One built-in part. Not copyable: the companion keeps them where they were filled.
class TRV_REIN_API TRV_CEbtData {
 public:
  // Declaring the deleted copy constructor suppresses the implicit default constructor, so it has
  // to be asked for here.
  TRV_CEbtData() = default;
  // The deleted copies also rule out moving, since no move operations are generated beside them. A
  // part therefore cannot be passed by value or kept in a container that relocates its elements;
  // hand it on by reference or pointer.
  TRV_CEbtData(const TRV_CEbtData&) = delete;
  TRV_CEbtData& operator=(const TRV_CEbtData&) = delete;

  const CString& getPosition() const { return m_Position; }
  const CString& getUnit() const { return m_Unit; }
  const CString& getDescription() const { return m_Description; }
  const CString& getMaterial() const { return m_Material; }
  double getQuantity() const { return m_Quantity; }
  void setQuantity(double value) { m_Quantity = value; }
  const CString& getHandle() const { return m_Handle; }
  const CString& getAppendix() const { return m_Appendix; }
  CString getPartProp(int index) const { return TRV_CDrawingData::element(m_PartProp, index); }
  // The product number is the first part property.
  CString getProdNumber() const { return getPartProp(0); }
  const CString& getCatalogue() const { return m_Catalogue; }
  CString getPartView(int index) const { return TRV_CDrawingData::element(m_PartView, index); }
  double getUnitScale() const { return m_UnitScale; }
  void setUnitScale(double value) { m_UnitScale = value; }
  int getDwgType() const { return m_DwgType; }
  void setDwgType(int value) { m_DwgType = value; }
  const CString& getAppendix2() const { return m_Appendix2; }
  CString getPartViewName(int index) const {
    return TRV_CDrawingData::element(m_PartViewName, index);
  }
  const CString& getProducer() const { return m_Producer; }

  void setPosition(const CString& value) { m_Position = value; }
  void setUnit(const CString& value) { m_Unit = value; }
  void setDescription(const CString& value) { m_Description = value; }
  void setMaterial(const CString& value) { m_Material = value; }
  void setHandle(const CString& value) { m_Handle = value; }
  void setAppendix(const CString& value) { m_Appendix = value; }
  // The first call matters most: getProdNumber returns entry 0, so the product number has to be
  // added before any other property. With no property added it is an empty text.
  void addPartProp(const CString& value) { m_PartProp.Add(value); }
  void setCatalogue(const CString& value) { m_Catalogue = value; }
  // Views and view names are separate lists, and nothing keeps their lengths equal. A caller that
  // pairs them by index has to add to both each time: after three views and two names,
  // getPartViewName(2) is empty.
  void addPartView(const CString& value) { m_PartView.Add(value); }
  void setAppendix2(const CString& value) { m_Appendix2 = value; }
  void addPartViewName(const CString& value) { m_PartViewName.Add(value); }
  void setProducer(const CString& value) { m_Producer = value; }

 private:
  CString m_Position;
  CString m_Unit;
  CString m_Description;
  CString m_Material;
  double m_Quantity = 0.0;
  CString m_Handle;
  CString m_Appendix;
  CStringArray m_PartProp;
  CString m_Catalogue;
  CStringArray m_PartView;
  // Starts at 1.0 rather than 0.0 like the quantity, so multiplying by it before it is set leaves
  // a value unchanged.
  double m_UnitScale = 1.0;
  int m_DwgType = 0;
  CString m_Appendix2;
  CStringArray m_PartViewName;
  CString m_Producer;
};

// One row of a schedule of a given type.
class TRV_REIN_API TRV_CRCData {
 public:
  // The numbers are written out and the underlying type is fixed, so the size and values stay the
  // same for every module using this header. Give a new kind a new number; renumbering would
  // change the meaning of values already exchanged.
  enum RCtype : Adesk::Int32 { kBars = 0, kMeshes = 1, kOther = 2 };

  RCtype getType() const { return m_Type; }
  // No range test: an integer cast to RCtype is stored even when it is none of the three kinds, so
  // code that switches on the type needs a default branch.
  void setType(RCtype value) { m_Type = value; }
  const CString& getMaterial() const { return m_Material; }
  void setMaterial(const CString& value) { m_Material = value; }
  double getWeight() const { return m_Weight; }
  void setWeight(double value) { m_Weight = value; }
  double getQuantity() const { return m_Quantity; }
  void setQuantity(double value) { m_Quantity = value; }
  const CString& getSegment() const { return m_Segment; }
  void setSegment(const CString& value) { m_Segment = value; }
  const CString& getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  // A fresh row already counts as bars, so a forgotten setType cannot be told from a real bar row.
  RCtype m_Type = kBars;
  CString m_Material;
  double m_Weight = 0.0;
  double m_Quantity = 0.0;
  CString m_Segment;
  CString m_Appendix;
};

// One bolt row.
class TRV_REIN_API TRV_CBoltData {
 public:
  int getMainPos() const { return m_MainPos; }
  void setMainPos(int value) { m_MainPos = value; }
  int getSecPos() const { return m_SecPos; }
  void setSecPos(int value) { m_SecPos = value; }
  int getCount() const { return m_Count; }
  void setCount(int value) { m_Count = value; }
  CString getName() const { return m_Name; }
  void setName(const CString& value) { m_Name = value; }
  CString getQuality() const { return m_Quality; }
  void setQuality(const CString& value) { m_Quality = value; }
  CString getCorMainPos() const { return m_CorMainPos; }
  void setCorMainPos(const CString& value) { m_CorMainPos = value; }
  CString getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }

 private:
  int m_MainPos = 0;
  int m_SecPos = 0;
  // Zero until set, so a row that was never filled adds nothing to a sum of counts.
  int m_Count = 0;
  CString m_Name;
  CString m_Quality;
  CString m_CorMainPos;
  CString m_Appendix;
};

// One connection device.
class TRV_REIN_API TRV_CConDevData {
 public:
  // Independent of TRV_CRCData::RCtype although the numbers overlap: 1 is an anchor here and a
  // mesh there, so an integer taken from one record must not be read as the other.
  enum ConDevType : Adesk::Int32 { kCoupler = 0, kAnchor = 1, kOtherDevice = 2 };

  const CString& getPosition() const { return m_Position; }
  void setPosition(const CString& value) { m_Position = value; }
  ConDevType getType() const { return m_Type; }
  void setType(ConDevType value) { m_Type = value; }
  const CString& getDescription() const { return m_Description; }
  void setDescription(const CString& value) { m_Description = value; }
  const CString& getMaterial() const { return m_Material; }
  void setMaterial(const CString& value) { m_Material = value; }
  const CString& getAppendix() const { return m_Appendix; }
  void setAppendix(const CString& value) { m_Appendix = value; }
  // Whole pieces, whereas TRV_CEbtData and TRV_CRCData hold their quantity as double. Passing such
  // a value to setQuantity drops the fraction: 2.7 becomes 2.
  int getQuantity() const { return m_Quantity; }
  void setQuantity(int value) { m_Quantity = value; }

 private:
  CString m_Position;
  ConDevType m_Type = kCoupler;
  CString m_Description;
  CString m_Material;
  CString m_Appendix;
  int m_Quantity = 0;
};

// A material with a second text that only the companion reads.
class TRV_REIN_API TRV_CMaterialData {
 public:
  TRV_CMaterialData() = default;
  // Takes both texts together because there are no setters; to change a record, assign a newly
  // built one to it.
  TRV_CMaterialData(const CString& material, const CString& text)
      : m_Material(material), m_Text(text) {}

  CString getMaterial() const { return m_Material; }

 private:
  CString m_Material;
  CString m_Text;
};

// One bar of a drawing mesh for the schedules: its two ends, diameter and direction
// (0 longitudinal, 1 transverse).
class TRV_REIN_API TRV_CZeimaBarData {
 public:
  // Written directly, without accessors: nothing tests that the ends differ or that the diameter
  // is positive.
  AcGePoint3d m_Start;
  AcGePoint3d m_End;
  double m_Diameter = 0.0;
  // Stored beside the ends, not derived from them, so code that turns a bar has to update it as
  // well.
  int m_Direction = 0;
};
