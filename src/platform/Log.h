#pragma once
// Diagnostics of the platform layer: one line per message on standard error. Messages that
// report bad input (a template, a picture, a font) are also kept in memory so tests can see
// them. Nothing here ever receives a secret.
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, const std::string& message);
inline void LogInfo(const std::string& m) { Log(LogLevel::Info, m); }
inline void LogWarning(const std::string& m) { Log(LogLevel::Warning, m); }
inline void LogError(const std::string& m) { Log(LogLevel::Error, m); }

// Errors and warnings logged since the last call, oldest first; clears the list.
std::vector<std::string> TakeReportedProblems();
// Silences Info lines (headless runs keep stderr for problems only, unless verbose).
void SetVerbose(bool verbose);

}  // namespace platform
