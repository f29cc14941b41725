// A share sheet for tests: keeps every request and answers target checks from a settable list.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ShareSheet.h"

namespace platform::doubles {

class RecordingShareSheet final : public ShareSheet {
 public:
  bool HasAppTarget(std::string_view package, std::string_view activity) const override {
    targetChecks.emplace_back(package, activity);
    return installed.contains({std::string(package), std::string(activity)});
  }
  void Share(const ShareRequest& request) override { requests.push_back(request); }

  // Installed apps as (package, activity).
  std::set<std::pair<std::string, std::string>> installed;
  std::vector<ShareRequest> requests;
  mutable std::vector<std::pair<std::string, std::string>> targetChecks;
};

}  // namespace platform::doubles
