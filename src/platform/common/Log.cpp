/*
 * Writes messages to stderr and keeps warnings and errors for TakeReportedProblems, all under one
 * lock.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_Mutex;
std::vector<std::string> g_Problems;
bool g_Verbose = true;
}  // namespace

void Log(LogLevel level, const std::string& message) {
  std::lock_guard lock(g_Mutex);
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  if (level != LogLevel::Info) {
    g_Problems.push_back(message);
    // Beyond 1000 kept problems the oldest is dropped, which bounds the memory.
    if (g_Problems.size() > 1000) g_Problems.erase(g_Problems.begin());
  } else if (!g_Verbose) {
    return;
  }
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

std::vector<std::string> TakeReportedProblems() {
  std::lock_guard lock(g_Mutex);
  std::vector<std::string> out;
  // The swap also empties the list, so each problem is handed over once.
  out.swap(g_Problems);
  return out;
}

void SetVerbose(bool verbose) {
  std::lock_guard lock(g_Mutex);
  // Silences Info messages only.
  g_Verbose = verbose;
}

}  // namespace platform
