#pragma once
// Thrown by a handler (or the body readers) when the request itself is wrong: the request is
// answered with code 400 and everything it wrote is rolled back.
#include <stdexcept>
#include <string>

namespace localserver {

class RequestError : public std::runtime_error {
 public:
  explicit RequestError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace localserver
