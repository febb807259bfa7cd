#pragma once
// The bar diameters used in a drawing: per nominal diameter its real (outer) diameter and
// the text of its bar number. Part of the reinforcement parameters and filed with them.
#include <map>
#include <set>
#include <utility>

#include "AcadStatus.h"
#include "CString.h"

class AcDbDwgFiler;
class AcDbDxfFiler;

struct TRV_CSTLIinDWG {
  // Real diameter and bar-number text, by nominal diameter (compared exactly).
  using DiameterMap = std::map<double, std::pair<double, CString>>;

  // The real diameter; an unknown nominal diameter is registered first from the built-in
  // tables (or as itself). A nominal diameter that is not finite gives 0.0 and no entry.
  double getRealDiameter(double nominal);
  // The bar-number text; an unknown nominal diameter is registered with itself as real
  // diameter and the text "so nicht!!". A nominal diameter that is not finite gives an empty
  // text and no entry.
  const CString& getBarNumber(double nominal);
  // Registers a diameter. A real diameter below GL_EPS and an empty text are not given:
  // they come from the existing entry, else from the built-in tables, else from the
  // nominal diameter. `text` receives the text stored. A nominal diameter that is not finite
  // is not registered and leaves `text` as it is.
  void addDiameter(double nominal, double real, CString& text);
  // Inserts every nominal diameter into `diameters`; entries already there stay.
  void getAllDiameters(std::set<double>& diameters) const;

  // No version of their own. Readers add or replace the entries read; others stay.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  DiameterMap m_Diameters;

 private:
  struct Record;
};
