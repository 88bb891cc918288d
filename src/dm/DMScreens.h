#pragma once
// The direct-message screens' template classes, bound once at start-up, and the currency bar's
// hold of a running chat; the screens themselves are opened on demand (the chat list from the
// lobby, the chat room by the engine).
namespace dm {

void RegisterDMTemplateClasses();

}  // namespace dm
