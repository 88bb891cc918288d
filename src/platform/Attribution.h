#pragma once
// The install-attribution service: started once with its app token, then told of events.
#include <map>
#include <string>

namespace platform {

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void Start(const std::string& appToken, bool sandbox) = 0;
  virtual void TrackEvent(const std::string& token, const std::map<std::string, std::string>& params) = 0;
  virtual void TrackRevenue(const std::string& token, double amount, const std::string& currency) = 0;
};

}  // namespace platform
