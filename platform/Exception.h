// Base of every exception the system raises, in place of the run-time library's
// Exception: it carries the message text shown to the user. Each component derives
// its own class (E3DError, EXBSReadError, ...) so callers can tell them apart.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Stream errors of the run-time library: readers raise them with a formatted text
// ("Wrong XBS header: %x") when a file is not what it claims to be.
class EStreamError : public Exception {
public:
  using Exception::Exception;
};

class EReadError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// An index or value outside the range a routine accepts.
class ERangeError : public Exception {
public:
  using Exception::Exception;
};

// Declares a component's exception class derived from Exception (or another base).
#define KD_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {             \
  public:                                \
    using Base::Base;                    \
  }
