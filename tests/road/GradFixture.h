#pragma once
// The fixture of the gradient tests: the road fixture's drawing at 1:100 with a setup object,
// the gradient and the capture contexts registered, two decimals, and no companion. `sample`
// builds gradients from tangent points as the companion does.
#include <initializer_list>

#include "RoadFixture.h"
#include "TRV_CGiViewportDraw.h"
#include "TRV_CGiWorldDraw.h"
#include "TRV_CObjSetup.h"
#include "TRV_CVGrad.h"
#include "TRV_CVGradPoint.h"
#include "trv_setupaccess.h"
#include "trvv_stations.h"

class GradFixture : public RoadFixture {
 protected:
  struct Tangent {
    double station, height, radius = kTrvvUndefined;
  };

  void SetUp() override {
    RoadFixture::SetUp();
    TRV_CObjSetup::rxInit();
    TRV_CVGrad::rxInit();
    TRV_CGiWorldDraw::rxInit();
    TRV_CGiViewportDraw::rxInit();
    acrxBuildClassHierarchy();
    trv_setupDictId(m_db);
    trv_setDwgScaleToSetup(100.0, m_db);
    m_db->setLuprec(2);
    TRV_CVGrad::setProtExt(nullptr);
  }
  void TearDown() override {
    TRV_CVGrad::setProtExt(nullptr);
    RoadFixture::TearDown();
  }

  // The profile of the samples: a crest at 0.3 km (+2 % to -2 %) and a sag at 0.6 km (-2 % to
  // +2 %), both of radius 5000 m, so tangent length 100 m and ordinate 1 m.
  static void twoCurves(TRV_CVGrad& grad) {
    fill(grad, {{0.0, 100.0}, {0.3, 106.0, 5000.0}, {0.6, 100.0, 5000.0}, {0.9, 106.0}});
  }

  // Tangent points with their grades set between neighbours, as a read gradient has them.
  static void fill(TRV_CVGrad& grad, std::initializer_list<Tangent> tangents) {
    TRV_CVGrad::PointMap& points = grad.getPointMap();
    TRV_CVGradPoint* previous = nullptr;
    for (const Tangent& t : tangents) {
      auto* point = new TRV_CVGradPoint(t.height, t.station, t.radius);
      if (previous != nullptr) {
        const double grade = (t.height - previous->getHeight()) / ((t.station - previous->getStation()) * 1000.0) * 100.0;
        point->setInclinePrev(grade);
        previous->setInclineFollow(grade);
      }
      points[trvv_station_real2sword(t.station)] = point;
      previous = point;
    }
  }
};
