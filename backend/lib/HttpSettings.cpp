/*
 * Turns the operator's JSON section into a checked HttpSettings. Parse starts from the struct's
 * defaults, looks each key up in one table of member pointers and ranges, and writes the accepted
 * number through the pointer, so a key left out keeps its default. An unknown key, a value that is
 * no integer or one outside its range ends the parse with an exception naming the key.
 */
#include "HttpSettings.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace backend {

namespace {

using Member = std::variant<int HttpSettings::*, int64_t HttpSettings::*>;

struct Field {
  const char* key;
  Member member;
  // Both ends are inclusive. Doubles hold these limits exactly, the largest being 1e12, well below
  // 2^53.
  double min, max;
};

const Field kFields[] = {
    {"MAX_CONNECTIONS", &HttpSettings::maxConnections, 1, 1'000'000},
    {"MAX_CONNECTIONS_PER_ADDRESS", &HttpSettings::maxConnectionsPerAddress, 1, 1'000'000},
    {"MAX_HEADER_BYTES", &HttpSettings::maxHeaderBytes, 1024, 1 << 20},
    {"MAX_HEADER_FIELDS", &HttpSettings::maxHeaderFields, 8, 10'000},
    {"MAX_BODY_BYTES", &HttpSettings::maxBodyBytes, 1024, double(1LL << 30)},
    {"IDLE_TIMEOUT_MS", &HttpSettings::idleTimeoutMs, 100, 3'600'000},
    {"HEADER_TIMEOUT_MS", &HttpSettings::headerTimeoutMs, 100, 3'600'000},
    {"BODY_TIMEOUT_MS", &HttpSettings::bodyTimeoutMs, 100, 3'600'000},
    {"SEND_TIMEOUT_MS", &HttpSettings::sendTimeoutMs, 100, 3'600'000},
    {"IO_THREADS", &HttpSettings::ioThreads, 1, 256},
    {"WORKER_THREADS", &HttpSettings::workerThreads, 1, 1024},
    {"CALLS_PER_MINUTE_PER_ADDRESS", &HttpSettings::callsPerMinutePerAddress, 1, 1e12},
    {"SIGN_UPS_PER_HOUR_PER_ADDRESS", &HttpSettings::signUpsPerHourPerAddress, 1, 1e12},
};

// std::to_string would print a limit as 1.000000; %.15g gives 1, and writes 1e12 out as
// 1000000000000.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

}  // namespace

HttpSettings HttpSettings::Parse(const Json& section) {
  if (!section.is_object()) throw std::runtime_error("\"BACKEND.HTTP\" must be an object");
  HttpSettings settings;
  for (const auto& [key, value] : section.items()) {
    const Field* field = nullptr;
    for (const Field& f : kFields) {
      if (key == f.key) field = &f;
    }
    if (!field) throw std::runtime_error("unknown key \"BACKEND.HTTP." + key + "\"");
    auto number = AsInt64(value);
    double v = number ? double(*number) : 0;
    if (!number || v < field->min || v > field->max) {
      throw std::runtime_error("\"BACKEND.HTTP." + key + "\" must be an integer from " +
                               Number(field->min) + " to " + Number(field->max));
    }
    std::visit(
        [&](auto member) {
          // The cast to an int member cannot overflow: the range check has passed, and the ranges
          // of the int members end far below 2^31.
          settings.*member = std::remove_reference_t<decltype(settings.*member)>(v);
        },
        field->member);
  }
  return settings;
}

}  // namespace backend
