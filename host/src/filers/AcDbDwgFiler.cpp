/*
 * Position defaults: tell answers -1 and seek refuses with eNotApplicable.
 */
#include "AcDbDwgFiler.h"

AcDbDwgFiler::~AcDbDwgFiler() = default;

Adesk::Int64 AcDbDwgFiler::tell() const { return -1; }

Acad::ErrorStatus AcDbDwgFiler::seek(Adesk::Int64, int) { return Acad::eNotApplicable; }
