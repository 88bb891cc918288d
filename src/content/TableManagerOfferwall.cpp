// The offerwall events: an event of action type Offerwall names its offerwall in VALUE.
#include "content/TableManager.h"

bool TableManager::IsPossibleOfferwallEvent(int32_t offerwallType) const {
  const char* name = offerwallType == 1 ? "TAPJOY" : offerwallType == 2 ? "Pomble" : nullptr;
  if (!name) return false;
  const int64_t now = Now();
  for (const auto& event : m_ListOfEventData)
    if (event.ACTION.TYPE == Ombrelune::EventActionData::kTYPE::Offerwall &&
        event.ACTION.VALUE == name && event.IsValidTime(now))
      return true;
  return false;
}
