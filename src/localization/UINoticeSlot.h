#pragma once
// One notice in the notice list (pooled). The notice list fills it with a notice picture.
#include "frame/TxObject.h"

class UINoticeSlot : public Tirvex::TxObject {};
