// The diameters used in a drawing and their record, filed inside the reinforcement
// parameters' record without a version of its own.
//
//  #  item                         DWG      DXF
//  1  number of diameters n        Int16    70
//  2  n x (nominal diameter,       Double,  40, 40, 1
//     real diameter, bar number)   Double,
//                                  String
//
// Reading adds or replaces the entries read; a nominal diameter that is not finite damages
// the record.
#include "TRV_CSTLIinDWG.h"

#include <cmath>
#include <iterator>

#include "gl_tolerances.h"
#include "trv_barfunctions.h"
#include "trv_nestedrecord.h"

namespace {

// The diameters a drawing knows without a steel-list catalogue: the German bar sizes with
// their outer diameters, and the US bar sizes (nominal diameters in mm) with their numbers.
struct BuiltInDiameter {
  double nominal;
  double real;
  const char* barNumber;
};
constexpr BuiltInDiameter kBuiltIn[] = {
    {4.0, 4.0, "4"},       {4.5, 4.5, "4.5"},     {5.0, 5.0, "5"},       {5.5, 5.5, "5.5"},
    {6.0, 7.0, "6"},       {6.5, 6.5, "6.5"},     {7.0, 7.0, "7"},       {7.5, 7.5, "7.5"},
    {8.0, 10.0, "8"},      {8.5, 8.5, "8.5"},     {9.0, 9.0, "9"},       {9.5, 9.5, "9.5"},
    {9.52, 9.52, "3A"},    {10.0, 12.0, "10"},    {10.5, 10.5, "10.5"},  {11.0, 11.0, "11"},
    {11.5, 11.5, "11.5"},  {12.0, 14.0, "12"},    {12.7, 12.7, "4A"},    {14.0, 17.0, "14"},
    {15.88, 15.88, "5A"},  {16.0, 19.0, "16"},    {19.05, 19.05, "6A"},  {20.0, 24.0, "20"},
    {22.22, 22.22, "7A"},  {24.0, 29.0, "24"},    {25.0, 30.0, "25"},    {25.4, 25.4, "8A"},
    {26.0, 31.0, "26"},    {28.0, 34.0, "28"},    {28.65, 28.65, "9A"},  {30.0, 36.0, "30"},
    {32.0, 38.0, "32"},    {32.26, 32.26, "10A"}, {35.81, 35.81, "11A"}, {36.0, 43.0, "36"},
    {40.0, 48.0, "40"},    {43.0, 43.0, "14A"},   {50.0, 60.0, "50"},    {57.33, 57.33, "18A"},
};
static_assert(std::size(kBuiltIn) == 40);

const BuiltInDiameter* builtIn(double nominal) {
  for (const BuiltInDiameter& entry : kBuiltIn)
    if (entry.nominal == nominal) return &entry;
  return nullptr;
}

}  // namespace

void TRV_CSTLIinDWG::addDiameter(double nominal, double real, CString& text) {
  // NaN cannot be ordered as a key, and no bar has an infinite diameter.
  if (!std::isfinite(nominal)) return;
  const auto found = m_Diameters.find(nominal);
  const BuiltInDiameter* table = builtIn(nominal);
  if (real < GL_EPS) {
    if (found != m_Diameters.end())
      real = found->second.first;
    else
      real = table != nullptr ? table->real : nominal;
  }
  if (text.IsEmpty()) {
    if (found != m_Diameters.end())
      text = found->second.second;
    else
      text = table != nullptr ? CString(table->barNumber) : trv_GetStr4Block(nominal, nullptr, nullptr);
  }
  m_Diameters[nominal] = {real, text};
}

double TRV_CSTLIinDWG::getRealDiameter(double nominal) {
  if (!std::isfinite(nominal)) return 0.0;
  const auto found = m_Diameters.find(nominal);
  if (found != m_Diameters.end()) return found->second.first;
  CString text;
  addDiameter(nominal, 0.0, text);
  return m_Diameters[nominal].first;
}

const CString& TRV_CSTLIinDWG::getBarNumber(double nominal) {
  static const CString kNone;
  if (!std::isfinite(nominal)) return kNone;
  const auto found = m_Diameters.find(nominal);
  if (found != m_Diameters.end()) return found->second.second;
  CString text = "so nicht!!";
  addDiameter(nominal, nominal, text);
  return m_Diameters[nominal].second;
}

void TRV_CSTLIinDWG::getAllDiameters(std::set<double>& diameters) const {
  for (const auto& entry : m_Diameters) diameters.insert(entry.first);
}

// ---- records ----

struct TRV_CSTLIinDWG::Record {
  static constexpr const char* kSource = __FILE__;

  template <class Io, class Self>
  static void fields(Io& io, Self& stli) {
    Adesk::Int16 count = static_cast<Adesk::Int16>(stli.m_Diameters.size());
    trvCountItem(io, trv_kind::Int16{}, trv_kind::Int16{}, 70, count);
    if constexpr (Io::kReading) {
      for (int i = 0; i < count && io.ok(); ++i) {
        double nominal = 0.0;
        double real = 0.0;
        CString text;
        io.real(40, nominal);
        io.real(40, real);
        io.text(1, text);
        // A half-read entry is not taken; a key that cannot be ordered damages the record.
        if (io.ok() && !std::isfinite(nominal)) io.fail();
        if (io.ok()) stli.m_Diameters[nominal] = {real, text};
      }
    } else {
      for (const auto& [nominal, value] : stli.m_Diameters) {
        io.real(40, nominal);
        io.real(40, value.first);
        io.text(1, value.second);
      }
    }
  }
};

Acad::ErrorStatus TRV_CSTLIinDWG::dwgOutFields(AcDbDwgFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CSTLIinDWG::dwgInFields(AcDbDwgFiler* filer) { return trvNestedIn<Record>(*this, filer, 0); }
Acad::ErrorStatus TRV_CSTLIinDWG::dxfOutFields(AcDbDxfFiler* filer) const { return trvNestedOut<Record>(*this, filer); }
Acad::ErrorStatus TRV_CSTLIinDWG::dxfInFields(AcDbDxfFiler* filer) { return trvNestedIn<Record>(*this, filer, 0); }
