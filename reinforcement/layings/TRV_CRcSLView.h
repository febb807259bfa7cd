#pragma once
// The set-list view (laying line). Only what the module's start-up and the bar marks need is
// here so far: the laying's drawing style, its group and text-block switches, and the
// working drawing's queue of old S2 layings that the readers mark for conversion to S1
// layings.
#include <set>

#include "AcDbObjectId.h"
#include "TRV_CDocData.h"
#include "CString.h"
#include "TRV_CLayingBase.h"
#include "trv_rein_api.h"

class TRV_CRcStyle;

class TRV_REIN_API TRV_CRcSLView : public TRV_CLayingBase {
 public:
  TRV_CRcSLView() : TRV_CLayingBase(kOrig_SL) {}
  ~TRV_CRcSLView() override;

  // The object as a laying line, or null.
  static TRV_CRcSLView* cast(const AcRxObject* object) {
    return dynamic_cast<TRV_CRcSLView*>(const_cast<AcRxObject*>(object));
  }

  // The laying's style, opened for read by its id (erased included) through a transaction
  // scope of the view's database (the working one for a view in none); null without an id
  // or when it does not open as a style. Within an enclosing transaction the style stays
  // open until that ends.
  virtual const TRV_CRcStyle* getRcStyle() const;
  // Stores the style id. When it changes, a view of the working drawing (which must be open
  // for write) is marked modified and its graphics for redraw; for another drawing the id
  // is only stored.
  virtual void setRcStyleId(const AcDbObjectId& id);
  const AcDbObjectId& getRcStyleId() const { return m_RcStyleId; }

  const CString& getGroup() const { return m_Group; }
  void setGroup(const CString& group) { m_Group = group; }
  // The laying shows its text block, and in it its number of bars.
  int getDrawTextBlock() const { return m_DrawTextBlock; }
  void setDrawTextBlock(int draw) { m_DrawTextBlock = draw; }
  int getDrawNrOfBars() const { return m_DrawNrOfBars; }
  void setDrawNrOfBars(int draw) { m_DrawNrOfBars = draw; }

  // The working drawing's queue of old S2 layings, and emptying it.
  static const std::set<TRV_CRcSLView*>& getConvertS2ToS1();
  static void clearConvertS2ToS1();
  // Queues a view in the queue of its own database (the working one for a view in none).
  static void addConvertS2ToS1(TRV_CRcSLView* view);

  static TRV_CDocData<std::set<TRV_CRcSLView*>> ms_ConvertS2ToS1;

 private:
  AcDbObjectId m_RcStyleId;
  CString m_Group;
  int m_DrawTextBlock = 1;
  int m_DrawNrOfBars = 1;
};
