#pragma once
#include <vector>

#include "AcDbObjectId.h"
#include "AcRxObject.h"

class AcDbDatabase;

// The layouts of a drawing: which one is active and switching between them. A null
// database means the working database. The current paper-space layout is the one whose
// block is "*Paper_Space"; switching to another one trades block names with it, as the
// host does, so that "*Paper_Space" always names the current layout's block.
class HOST_API AcDbLayoutManager : public AcRxObject {
 public:
  // The model space block under TILEMODE 1, else the current paper-space layout's block;
  // null without a database.
  AcDbObjectId getActiveLayoutBTRId(const AcDbDatabase* db = nullptr) const;
  // "Model" makes model space current (TILEMODE 1); a paper-space layout makes TILEMODE 0.
  // eKeyNotFound for a name no layout has (compared without regard to case).
  Acad::ErrorStatus setCurrentLayout(const char* name, AcDbDatabase* db = nullptr);
  int countLayouts(const AcDbDatabase* db = nullptr) const;
  // The id of the layout the name reaches (compared without regard to case): the model layout
  // where it has the name, else the first layout so named in the layout dictionary's order;
  // failing that, the entry of that key, as a file may list a layout under another key than its
  // name, unless a layout of its name comes before it. Null when there is none.
  AcDbObjectId findLayoutNamed(const char* name, const AcDbDatabase* db = nullptr) const;
  // The layouts of the layout dictionary that their names reach, in its order: each once. One
  // that another of its name comes before is kept but not among them.
  std::vector<AcDbObjectId> hostListedLayouts(const AcDbDatabase* db = nullptr) const;
};

// The current viewport: the "*Active" viewport table record under TILEMODE 1, else the
// current paper-space layout's first view, the first of its viewport entities that is not
// its own (numbered 1), or its own where it holds no other; null when there is none or no
// database.
HOST_API AcDbObjectId acdbGetCurVportId(AcDbDatabase* db);
