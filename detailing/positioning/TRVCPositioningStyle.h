#pragma once
// The named positioning style: heights, colours and text styles of a positioning symbol's
// label, sub-label and text lines, the outline shape, and the colour, linetype and lineweight
// of the outline. Styles live in the named-objects dictionary's "TRV_POSITIONING", one entry
// per style keyed by its name; symbols name theirs by id and copy its values.
//
// Files: TRVCPositioningStyle.cpp (data, accessors, name, records); the style dictionary and
// the style transfer on cloning are in trv_positioningstyles.cpp.
#include "AcDbObject.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "trv_det_api.h"

class TRV_DET_API TRVCPositioningStyle : public AcDbObject {
 public:
  HOST_RX_DECLARE_MEMBERS(TRVCPositioningStyle);

  // The companion's kinds of style; this module only passes the value on.
  enum StyleType : int { kDefaultStyle = 0 };
  // Outline of the symbol: -1 a rectangle that is built but not drawn, 0 circle, 1 obround,
  // 2 square, 3 rectangle, 4 and 5 triangles, 6 diamond, 7 to 10 regular polygons.
  enum Shape : Adesk::Int32 {
    kHiddenRectangle = -1,
    kCircle = 0,
    kObround = 1,
    kSquare = 2,
    kRectangle = 3,
    kTriangleUp = 4,
    kTriangleDown = 5,
    kDiamond = 6,
    kPentagon = 7,
    kHexagon = 8,
    kOctagon = 9,
    kDecagon = 10,
  };

  static constexpr Adesk::UInt32 kCurrentVersionNumber = 2;
  static constexpr Adesk::Int32 ms_kTestValue = -441895444;
  static constexpr const char* kSource = "PositioningStyle";
  // The record's items, declared once (TRVCPositioningStyle_record.cpp).
  struct Record;

  explicit TRVCPositioningStyle(StyleType type = kDefaultStyle);
  ~TRVCPositioningStyle() override;
  TRVCPositioningStyle(const TRVCPositioningStyle&) = delete;
  TRVCPositioningStyle& operator=(const TRVCPositioningStyle& other);

  double get_ThLabel() const;
  Adesk::UInt16 get_ColIndexLabel() const;
  double get_ThSubLabel() const;
  Adesk::UInt16 get_ColIndexSubLabel() const;
  Shape get_Shape() const;
  double get_ThTextLine() const;
  Adesk::Int16 get_ColTextLine() const;
  AcDbObjectId get_LabelTextStyleId() const;
  AcDbObjectId get_SubLabelTextStyleId() const;
  AcDbObjectId get_TextLineTextStyleId() const;
  Adesk::Int16 get_ColSymbol() const;
  AcDbObjectId get_SymbolLinetype() const;
  AcDb::LineWeight get_SymbolLineweight() const;
  int get_isActual() const;

  Acad::ErrorStatus put_ThLabel(double value);
  Acad::ErrorStatus put_ColIndexLabel(Adesk::UInt16 value);
  Acad::ErrorStatus put_ThSubLabel(double value);
  Acad::ErrorStatus put_ColIndexSubLabel(Adesk::UInt16 value);
  Acad::ErrorStatus put_Shape(Shape value);
  Acad::ErrorStatus put_ThTextLine(double value);
  Acad::ErrorStatus put_ColTextLine(Adesk::Int16 value);
  Acad::ErrorStatus put_LabelTextStyleId(AcDbObjectId value);
  Acad::ErrorStatus put_SubLabelTextStyleId(AcDbObjectId value);
  Acad::ErrorStatus put_TextLineTextStyleId(AcDbObjectId value);
  Acad::ErrorStatus put_ColSymbol(Adesk::Int16 value);
  Acad::ErrorStatus put_SymbolLinetype(AcDbObjectId value);
  Acad::ErrorStatus put_SymbolLineweight(AcDb::LineWeight value);
  Acad::ErrorStatus put_isActual(int value);

  // The key of this style in "TRV_POSITIONING"; empty when the dictionary does not exist.
  CString getStyleName() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double ThLabel = 2.5;
  Adesk::UInt16 ColIndexLabel = 1;
  double ThSubLabel = 2.5;
  Adesk::UInt16 ColIndexSubLabel = 1;
  Shape m_Shape = kCircle;
  double ThTextLine = 2.5;
  Adesk::Int16 ColTextLine = 1;
  AcDbObjectId LabelTextStyleId;
  AcDbObjectId SubLabelTextStyleId;
  char m_Reserved[1];
  TRV_CBinBlock<1> m_ReservedBlock{m_Reserved};
  AcDbObjectId TextLineTextStyleId;
  Adesk::Int16 ColSymbol = 1;
  AcDbObjectId SymbolLinetype;
  AcDb::LineWeight SymbolLineweight = AcDb::kLnWtByLayer;
  int isActual = 0;
};

// The name of the default style, "Standard".
TRV_DET_API CString GetDefaultPOSIName();
