#pragma once
// A failed SQLite call; carries the extended result code so callers can tell busy from broken.
#include <stdexcept>
#include <string>

namespace localserver {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace localserver
