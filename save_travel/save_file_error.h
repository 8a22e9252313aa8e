// The error a damaged or foreign save file raises: where it went wrong and what was expected.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velmaro {

class SaveFileError : public std::runtime_error {
 public:
  // offset: the byte of the file at which the problem starts.
  SaveFileError(std::size_t offset, const std::string& problem)
      : std::runtime_error("byte " + std::to_string(offset) + ": " + problem), offset_(offset) {}

  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

}  // namespace velmaro
