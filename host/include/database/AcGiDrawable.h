#pragma once
#include "AdeskTypes.h"
#include "HostApi.h"

class AcGiWorldDraw;
class AcGiViewportDraw;

// Anything the drawing contexts can draw, nested drawables included. Entities are drawables;
// the interface carries no runtime class so that it adds no second AcRxObject to them.
class HOST_API AcGiDrawable {
 public:
  virtual ~AcGiDrawable();
  // False asks for viewportDraw once per viewport.
  virtual Adesk::Boolean worldDraw(AcGiWorldDraw* worldDraw) = 0;
  virtual void viewportDraw(AcGiViewportDraw* viewportDraw) = 0;
};
