/*
 * True while any one source is busy; both managers are asked only if they exist, so asking creates
 * neither.
 */
#include "app/WorkInFlight.h"

#include "delivery/DeliveryHttp.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"

namespace app {

bool WorkInFlight() {
  return Tirvex::HttpTransfersInFlight() > 0 ||
         (NetworkManager::Exists() && NetworkManager::Instance().PendingCallCount() > 0) ||
         (FirebaseManager::Exists() && FirebaseManager::Instance().IsSigningIn());
}

}  // namespace app
