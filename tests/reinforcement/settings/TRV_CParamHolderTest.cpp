// The holder objects of the parameters share one template: each holder class reports the
// first exception of each of its filing overrides, whatever the other holder reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "HostCommandLine.h"
#include "HostDwgItemFiler.h"
#include "HostDxfItemFiler.h"
#include "TRV_CDictParam.h"
#include "TRV_CDictRcParam.h"
#include "trv_recordframe.h"

namespace {

bool reportedCriticalError(const std::string& text) { return text.find("Kritischer Fehler") != std::string::npos; }

// The four filing overrides; each runs on a closed holder, whose open assertion throws.
struct Override {
  const char* name;
  std::function<Acad::ErrorStatus(AcDbObject&)> call;
};

const std::vector<Override> kOverrides = {
    {"dwgInFields",
     [](AcDbObject& holder) {
       HostDwgItemFiler filer;
       return holder.dwgInFields(&filer);
     }},
    {"dwgOutFields",
     [](AcDbObject& holder) {
       HostDwgItemFiler filer;
       return holder.dwgOutFields(&filer);
     }},
    {"dxfInFields",
     [](AcDbObject& holder) {
       HostDxfItemFiler filer;
       return holder.dxfInFields(&filer);
     }},
    {"dxfOutFields",
     [](AcDbObject& holder) {
       HostDxfItemFiler filer;
       return holder.dxfOutFields(&filer);
     }},
};

TEST(ParamHolder, EachHolderClassReportsTheFirstExceptionOfEachOverride) {
  trvRearmReports();
  AcDbDatabase db;
  const struct {
    const char* name;
    AcDbObject* holder;
  } holders[] = {{"TRV_CDictRcParam", new TRV_CDictRcParam()}, {"TRV_CDictParam", new TRV_CDictParam()}};
  for (const auto& held : holders) {
    AcDbObjectId id;
    ASSERT_EQ(db.addAcDbObject(id, held.holder), Acad::eOk);
    held.holder->close();
  }
  host::CommandLineCapture output;
  for (const Override& override : kOverrides) {
    for (const auto& held : holders) {
      SCOPED_TRACE(std::string(override.name) + " of " + held.name);
      for (int call = 0; call < 2; ++call) {
        output.clear();
        EXPECT_NE(override.call(*held.holder), Acad::eOk);
        EXPECT_EQ(reportedCriticalError(output.text()), call == 0);
      }
    }
  }
}

}  // namespace
