// Couplers, threads and anchor nuts: their sizes, symbols, LIST and records.
//
//  #  item                     DWG                  DXF
//  1  common additions part    (TRV_CAdditions_record.h, subclass "TRV_CRcCoupling",
//                               "TRV_CRcThread" or "TRV_CRcNut")
//  2  reserved byte            binary chunk (1)     310
//  3  end marker 48664173      Int32                90   read, not compared
#include "TRV_CRcCoupling.h"

#include "AcGiCommonDraw.h"
#include "TRV_COStream.h"
#include "TRV_CAdditions_record.h"
#include "TRV_CRcStyle.h"
#include "TRV_CViewObject.h"
#include "TRV_CViewObject2ARX.h"
#include "TRV_DAVTransactionManager.h"
#include "trv_barfunctions.h"
#include "trv_drawhelpers.h"
#include "trv_linksread.h"
#include "trv_moduleglue.h"
#include "trv_recordfields.h"
#include "trv_recordframe.h"

// Sizes, draws, lists and files three marks for a bar end, which share their constructors, filing
// and LIST through one macro and differ in their geometry. The sizes come from getFactors, or from
// getFactorsOutl, which rescales values already set; getVectors then multiplies the directions u
// and w by them, and cDrawSymbol builds the points from those vectors. The last two must agree on
// who applies the length: the coupler leaves u alone and applies it when drawing, while the thread
// and the nut scale u beforehand and ignore the length argument.
HOST_RX_DEFINE_MEMBERS(TRV_CRcCoupling);
// All three kinds register with AcDbPolyline as runtime parent, as EndAdditionRecord::Parent does,
// and each has its own registered name.
HOST_RX_DEFINE_RXINIT(TRV_CRcCoupling, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_COUPLINGBOX", "VEDEDERI_ROD");
HOST_RX_DEFINE_MEMBERS(TRV_CRcThread);
HOST_RX_DEFINE_RXINIT(TRV_CRcThread, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_THREAD", "VEDEDERI_ROD");
HOST_RX_DEFINE_MEMBERS(TRV_CRcNut);
HOST_RX_DEFINE_RXINIT(TRV_CRcNut, AcDbPolyline, 25, 76, 0, "TRV_B_CADSRC_NUT", "VEDEDERI_ROD");

namespace {

// The secondary-scale correction of the addition's view (1.0 without one).
double viewCorrection(const TRV_CAdditions& addition) {
  const TRV_CViewObject* view = addition.getViewObj();
  return view != nullptr ? view->getNmCorrect() : 1.0;
}

// Looks only for a bar style. Without a view or such a style it sets nothing, and the symbol is
// drawn with the traits already in force.
void setViewLine(const TRV_CAdditions& addition, AcGiCommonDraw* draw, TRV_CRcEnums::LineName kind) {
  const TRV_CViewObject* view = addition.getViewObj();
  if (const TRV_CRcStyle* style = view != nullptr ? view->getRcStyle() : nullptr)
    style->set_RcLine(draw, &addition, kind);
}

// The rectangle p + w, p + w + a u, p - w + a u, p - w, closed.
void rectangle(const AcGePoint3d& p, const AcGeVector3d& u, const AcGeVector3d& w, double a, AcGePoint3d (&points)[5]) {
  // The first point is repeated at the end, so a plain polyline through all five closes. Since w
  // is applied to both sides, the full width is twice its length: p = (0, 0), u = (1, 0), w = (0,
  // 0.5) and a = 3 give corners (0, 0.5), (3, 0.5), (3, -0.5) and (0, -0.5).
  points[0] = p + w;
  points[1] = p + w + u * a;
  points[2] = p - w + u * a;
  points[3] = p - w;
  points[4] = p + w;
}

// ---- the family's records and LIST ----

// The three kinds file the common part and its tail, nothing of their own.
struct EndAdditionRecord {
  using Parent = AcDbPolyline;
  static constexpr const char* kSource = TRV_CAdditions::kSource;

  template <class Io, class Kind>
  static void fields(Io& io, Kind& kind) {
    // The common part must come first and the tail with the end marker last, for reading and
    // writing alike.
    TRV_CAdditions::commonFields(io, kind);
    TRV_CAdditions::tailFields(io, kind);
  }
};

// A template like the records, so that each of the three reports its own first exception.
template <class Kind>
void listKind(const Kind& addition, UINT nameId, const char* nameFallback) {
  // Only the type name differs between the kinds; the caller passes its string id together with a
  // fallback text.
  trvGuarded(&addition, kTrvReadOpen, [&] {
    trvBeep << trvLoadString(40178, "Verbindungselement") << ": " << trvLoadString(5289, "Typ") << " "
            << trvLoadString(nameId, nameFallback) << endl;
    // Without the protocol extension the style line is left out, and the rest of the listing still
    // appears.
    if (TRV_CViewObject2ARX* protExt = TRV_CViewObject::getProtExt()) {
      const TRV_CViewObject* view = addition.getViewObj();
      trvBeep << trvLoadString(10728, "Stabstahlstil") << " : "
              << protExt->rcStyleName(view != nullptr ? view->getRcStyle() : nullptr) << endl;
    }
    trvBeep << trvLoadString(515, "Einf\xFCgepunkt") << " : " << addition.getPtInsert() << endl;
    // The caller owns the string returned by layer(), so it is freed once printed.
    char* layer = addition.layer();
    trvBeep << trvLoadString(1041, "Layer") << " : " << (layer != nullptr ? layer : "") << endl;
    acad_free(layer);
  });
}

}  // namespace

// ---- construction and records, alike for the three ----

#define TRV_END_ADDITION_COMMON(CLASS, NAME_ID, NAME_FALLBACK)                                                  \
  namespace {                                                                                                 \
  struct CLASS##Record : EndAdditionRecord {                                                                  \
    static constexpr const char* kSubclass = #CLASS;                                                          \
  };                                                                                                          \
  }                                                                                                           \
  CLASS::CLASS() : CLASS(AcDbObjectId::kNull, 0, AcGePoint3d::kOrigin, 0.0, "", "") {}                        \
  CLASS::CLASS(const AcDbObjectId& view, short vertex, const AcGePoint3d& insertion, double angle,            \
               const CString& text, const CString& material)                                                  \
      : TRV_CAdditions(view, vertex, insertion, angle, text, material, 1) {}                                  \
  CLASS::~CLASS() = default;                                                                                  \
  Acad::ErrorStatus CLASS::dwgOutFields(AcDbDwgFiler* filer) const {                                          \
    return trvDwgOutRecord<CLASS##Record>(this, filer);                                                       \
  }                                                                                                           \
  Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* filer) {                                                 \
    const Acad::ErrorStatus es = trvDwgInRecord<CLASS##Record>(this, filer);                                  \
    if (es == Acad::eOk) trvNoteRecordLinksRead(*this, filer->filerType());                                   \
    return es;                                                                                                \
  }                                                                                                           \
  Acad::ErrorStatus CLASS::dxfOutFields(AcDbDxfFiler* filer) const {                                          \
    return trvDxfOutRecord<CLASS##Record>(this, filer);                                                       \
  }                                                                                                           \
  Acad::ErrorStatus CLASS::dxfInFields(AcDbDxfFiler* filer) {                                                 \
    const Acad::ErrorStatus es = trvDxfInRecord<CLASS##Record>(this, filer);                                  \
    if (es == Acad::eOk) trvNoteRecordLinksRead(*this, filer->filerType());                                   \
    return es;                                                                                                \
  }                                                                                                           \
  void CLASS::list() const { listKind(*this, NAME_ID, NAME_FALLBACK); }

// Each expansion also makes a record type whose subclass name is the class name turned into a
// string, so renaming a class changes what is filed. The readers call trvNoteRecordLinksRead only
// after a successful read and return the read status unchanged.
TRV_END_ADDITION_COMMON(TRV_CRcCoupling, 10588, "Muffe")
TRV_END_ADDITION_COMMON(TRV_CRcThread, 10587, "Gewinde")
TRV_END_ADDITION_COMMON(TRV_CRcNut, 10586, "Ankermutter")

#undef TRV_END_ADDITION_COMMON

// ---- coupler ----

void TRV_CRcCoupling::getFactors(double& length, double& width, double scaleFactor) const {
  // The width is applied to both sides of the bar axis. With correction 1, scale 1 and unit
  // directions, the coupler is 0.12 long and 2 * 0.025 = 0.05 wide.
  const double g = viewCorrection(*this);
  length = 0.12 * g * scaleFactor;
  width = 0.025 * g * scaleFactor;
}

// With the outline its size follows the bar diameter.
void TRV_CRcCoupling::getFactorsOutl(double& length, double& width) const {
  // width is input and output: it must hold a size on entry, while the incoming length is ignored.
  // The length uses the new width, so the order matters. Example: diameter 20 and width 0.025 give
  // 0.1 * 20 * 0.025 = 0.05, and a length of 0.3.
  width = 0.1 * getDiameter() * width;
  length = 6.0 * width;
}

// u is left untouched on purpose of the drawing step: cDrawSymbol multiplies it by the length, and
// scaling it here too would apply the length twice.
void TRV_CRcCoupling::getVectors(double, double width, AcGeVector3d&, AcGeVector3d& w) const { w *= width; }

void TRV_CRcCoupling::setAdditionLine(AcGiCommonDraw* draw) const {
  setViewLine(*this, draw, TRV_CRcEnums::kLnCoupling);
}

int TRV_CRcCoupling::cDrawSymbol(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& u,
                                 const AcGeVector3d& w, double length) const {
  AcGePoint3d points[5];
  // The rectangle starts at the point and extends along u to one side only, with w already
  // carrying half the width.
  rectangle(point, u, w, length, points);
  trv_CommonDrawPolygon(draw, 5, points);
  return 0;
}

// ---- thread ----

void TRV_CRcThread::getFactors(double& length, double& width, double scaleFactor) const {
  // One size for both directions keeps the cross square.
  length = width = 0.025 * viewCorrection(*this) * scaleFactor;
}

// Leaves both values as they came in, so the cross does not grow with the bar diameter when the
// outline is drawn.
void TRV_CRcThread::getFactorsOutl(double&, double&) const {}

void TRV_CRcThread::getVectors(double length, double, AcGeVector3d& u, AcGeVector3d& w) const {
  u *= length;
  w *= length;
}

void TRV_CRcThread::setAdditionLine(AcGiCommonDraw* draw) const { setViewLine(*this, draw, TRV_CRcEnums::kLnThread); }

int TRV_CRcThread::cDrawSymbol(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& u,
                               const AcGeVector3d& w, double) const {
  // The two diagonals of a square centred on the point. As u and w each carry the full length, a
  // length of 0.025 gives a square of side 0.05 with unit directions.
  const AcGePoint3d first[2] = {point + w - u, point + u - w};
  const AcGePoint3d second[2] = {point + u + w, point - w - u};
  trv_CommonDrawPolyline(draw, 2, first, nullptr, -1);
  trv_CommonDrawPolyline(draw, 2, second, nullptr, -1);
  return 0;
}

// ---- anchor nut ----

void TRV_CRcNut::getFactors(double& length, double& width, double scaleFactor) const {
  // Both outputs get the same value, but getVectors uses only the length, so the nut's proportions
  // are set there.
  length = width = 0.025 * viewCorrection(*this) * scaleFactor;
}

// Rescales the incoming length, which must therefore be set beforehand, and leaves the width
// alone. Example: diameter 20 and length 0.025 give 0.075 * 20 * 0.025 = 0.0375.
void TRV_CRcNut::getFactorsOutl(double& length, double&) const { length = 0.075 * getDiameter() * length; }

void TRV_CRcNut::getVectors(double length, double, AcGeVector3d& u, AcGeVector3d& w) const {
  // Half the length along the bar and the full length to each side of it make the nut four times
  // as wide as it is thick: a length of 0.025 gives 0.0125 by 0.05 with unit directions.
  u *= length / 2.0;
  w *= length;
}

void TRV_CRcNut::setAdditionLine(AcGiCommonDraw* draw) const { setViewLine(*this, draw, TRV_CRcEnums::kLnNut); }

// u carries the nut's length already (getVectors): taking it times the length once more would
// give a size of the length squared.
int TRV_CRcNut::cDrawSymbol(AcGiCommonDraw* draw, const AcGePoint3d& point, const AcGeVector3d& u,
                            const AcGeVector3d& w, double) const {
  AcGePoint3d points[5];
  rectangle(point, u, w, 1.0, points);
  // An open polyline is enough for a closed outline, because the fifth point equals the first.
  trv_CommonDrawPolyline(draw, 5, points, nullptr, -1);
  return 0;
}
