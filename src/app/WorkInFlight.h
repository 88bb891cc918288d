#pragma once
// Whether the game is waiting for work on another thread: a transfer of the shared HTTP client
// (content, pictures), a server call, or a sign-in under way. The unattended driver, whose
// headless frames run faster than real time, measures such a wait in real time, not frames.
namespace app {

bool WorkInFlight();

}  // namespace app
