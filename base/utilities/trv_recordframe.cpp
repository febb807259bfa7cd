#include "trv_recordframe.h"

#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "trv_utilities.h"

namespace {

// A site by its file, line and column, and the class reporting there; names are compared as
// text, since each module has its own copy of the literals.
using SiteKey = std::tuple<std::string, unsigned, unsigned, std::string>;

struct ReportRegistry {
  std::mutex lock;
  std::set<SiteKey> reported;
};

ReportRegistry& registry() {
  static ReportRegistry instance;
  return instance;
}

}  // namespace

bool trvFirstReportAt(const TRV_SourceSite& site, const char* owner) {
  ReportRegistry& sites = registry();
  const std::lock_guard<std::mutex> guard(sites.lock);
  return sites.reported.emplace(site.file_name(), site.line(), site.column(), owner != nullptr ? owner : "")
      .second;
}

void trvRearmReports() {
  {
    ReportRegistry& sites = registry();
    const std::lock_guard<std::mutex> guard(sites.lock);
    sites.reported.clear();
  }
  trvResetNewVersionWarning();
}
