#pragma once
// The install-attribution service: started once with its app token, then told of events and
// revenue. Limited, it keeps the device's advertising identifier and the purchases'
// transaction ids to itself (the player refused personalised advertising or its sale).
#include <map>
#include <string>

namespace platform {

class Attribution {
 public:
  virtual ~Attribution() = default;
  // `sandbox`: the service's test environment instead of production; `verbose`: its own log.
  virtual void Start(const std::string& appToken, bool sandbox, bool verbose, bool limited) = 0;
  virtual bool IsStarted() const = 0;
  virtual void SetLimited(bool limited) = 0;
  virtual void TrackEvent(const std::string& token,
                          const std::map<std::string, std::string>& params) = 0;
  virtual void TrackRevenue(const std::string& token, double amount, const std::string& currency,
                            const std::string& transactionId) = 0;
};

// The service the game uses: the one installed with SetAttributionService, else none.
Attribution* AttributionService();
void SetAttributionService(Attribution* attribution);

}  // namespace platform
