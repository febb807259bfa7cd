#pragma once
// The common base of the non-graphic reinforcement model objects (the bar mark and the older
// set-list, set-of-bars and single-bar objects). A model object keeps the ids of its
// children (laying views) and of its views (bar-mark views), files them first in every
// subclass record, and erases itself when the host draws it (only the bar mark, which
// draws, stays).
#include <set>
#include <vector>

#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "TRV_CBinBlock.h"
#include "TRV_CNBEnums.h"
#include "trv_rein_api.h"

class AcDbExtents;
class TRV_COStream;
class TRV_CBarMark;
class TRV_CRcBMView;
class TRV_CViewObject;

// One entry of the set of missing bending-roll diameters.
struct TRV_REIN_API TRV_CDblStr {
  double m_Diameter = 0.0;
  CString m_Material;

  bool operator<(const TRV_CDblStr& other) const;
};

class TRV_REIN_API TRV_CRcBase : public AcDbEntity {
 public:
  static constexpr long kCurrentVersion = 807;
  // Records below this version carry the old reference and a string.
  static constexpr long kFirstNewLayout = 200;

  explicit TRV_CRcBase(TRV_CBarMark* barMark = nullptr,
                       TRV_CNBEnums::KindOfBlock kind = TRV_CNBEnums::kNoBlock);
  ~TRV_CRcBase() override;

  virtual void barsInExtents(std::vector<TRV_CViewObject*>& result, const AcDbExtents& extents) const;
  virtual void getAllBV1SB(std::set<const TRV_CViewObject*>& result) const;
  virtual double getDiameter() const;
  virtual const CString& getLabel() const;
  virtual const CString& getMaterial() const;
  virtual double getRealDiameter() const;
  virtual double getRealNumberOfBars(int a, int b, const CString& group) const;
  virtual CString getShapeAsStr() const;
  // The view of list entry index, opened through a transaction scope of its own (erased
  // views included, a locked layer unlocked for the open); null for an index outside the
  // list, a null id or an object that is no bar-mark view.
  virtual const TRV_CRcBMView* getViewNr(int index) const;
  virtual TRV_CRcBMView* getViewNrNc(int index);
  // 0 when the object has a view and (a child or is erased); 1 otherwise.
  virtual int isToDelete() const;

  Adesk::Boolean worldDraw(AcGiWorldDraw* wd) override;
  Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;
  void list() const override;
  Adesk::Boolean isPlanar() const override { return Adesk::kFalse; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

  TRV_CNBEnums::KindOfBlock calcKindOfBlock();
  TRV_CNBEnums::KindOfBlock kindOfBlock() const { return m_KindOfBlock; }
  void setKindOfBlock(TRV_CNBEnums::KindOfBlock kind) { m_KindOfBlock = kind; }

  int getNrOfChildren() const { return m_ChildIdList.length(); }
  // The number of entries of the view list, null ids included.
  int getNrOfViews() const { return m_ViewIdList.length(); }
  const AcDbObjectIdArray& getChildIds() const { return m_ChildIdList; }
  AcDbObjectIdArray& getChildIdsNc() { return m_ChildIdList; }
  const AcDbObjectIdArray& getViewIds() const { return m_ViewIdList; }
  AcDbObjectIdArray& getViewIdsNc() { return m_ViewIdList; }
  // The insertion point and the angle of view i, which must exist.
  const AcGePoint3d& getPtInsert(int i) const;
  double getAngle(int i) const;

  // Works on a const object: the display code of the bar mark resets it.
  void setNoChildRedraw(Adesk::Boolean flag) const { m_NoChildRedraw = flag; }
  Adesk::Boolean getNoChildRedraw() const { return m_NoChildRedraw; }
  void setTransChildFlag() { m_TransformChildren = Adesk::kTrue; }
  void deleteTransChildFlag() { m_TransformChildren = Adesk::kFalse; }
  Adesk::Boolean getTransChildFlag() const { return m_TransformChildren; }
  const AcDbObjectId& getOldReference() const { return m_OldReference; }

  // Erase the children (model objects) and the views; both answer the former list length.
  int eraseChildren();
  int eraseViews();

  void check() const;

  // The record part of every subclass, filed first; the readers hand the stored version to
  // the caller. Called inside the subclass's guarded filer.
  Acad::ErrorStatus dwgInFieldsRc(AcDbDwgFiler* filer, long& version);
  Acad::ErrorStatus dwgOutFieldsRc(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dxfInFieldsRc(AcDbDxfFiler* filer, const char* subclassName, long& version);
  Acad::ErrorStatus dxfOutFieldsRc(AcDbDxfFiler* filer, const char* subclassName) const;

  // The working drawing's erase list, filled by the companion application.
  static void addToEraseList(TRV_CRcBase* object);
  static void clearEraseList();
  static int containEraseList(TRV_CRcBase* object);
  static std::set<TRV_CRcBase*>* getEraseList();
  // The working drawing's missing bending-roll diameters.
  static void addMissingDBR(TRV_CDblStr& entry);
  static std::set<TRV_CDblStr>& getMissingDBR();

 protected:
  AcDbObjectIdArray m_ChildIdList;
  AcDbObjectIdArray m_ViewIdList;
  char m_Reserved = 0;
  TRV_CBinBlock<1> m_ReservedBlock{&m_Reserved};
  TRV_CBarMark* m_pBarMark;
  mutable Adesk::Boolean m_NoChildRedraw = Adesk::kTrue;
  Adesk::Boolean m_TransformChildren = Adesk::kFalse;
  TRV_CNBEnums::KindOfBlock m_KindOfBlock;
  AcDbObjectId m_OldReference;

 private:
  template <class Io, class Object>
  static void baseFields(Io& io, Object& object);
};

TRV_REIN_API TRV_COStream& operator<<(TRV_COStream& stream, const TRV_CRcBase& object);
