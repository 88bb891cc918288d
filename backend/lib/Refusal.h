#pragma once
// How a remote function says no: a status from the callable-function protocol and a message
// for the caller. Thrown inside the backend and turned into the call's error at its edge.
#include <stdexcept>
#include <string>

namespace backend {

enum class Status {
  PermissionDenied,
  InvalidArgument,
  FailedPrecondition,
  ResourceExhausted,  // a rate limit: try again later
  Internal
};

inline const char* StatusName(Status s) {
  switch (s) {
    case Status::PermissionDenied:
      return "PERMISSION_DENIED";
    case Status::InvalidArgument:
      return "INVALID_ARGUMENT";
    case Status::FailedPrecondition:
      return "FAILED_PRECONDITION";
    case Status::ResourceExhausted:
      return "RESOURCE_EXHAUSTED";
    case Status::Internal:
      break;
  }
  return "INTERNAL";
}

class Refusal : public std::runtime_error {
 public:
  Refusal(Status status, const std::string& message)
      : std::runtime_error(message), m_Status(status) {}
  Status status() const { return m_Status; }

 private:
  Status m_Status;
};

[[noreturn]] inline void Refuse(Status status, const std::string& message) {
  throw Refusal(status, message);
}

}  // namespace backend
