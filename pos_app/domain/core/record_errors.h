#pragma once

#include <stdexcept>
#include <string>

namespace pos {

// Reading a record from a map failed; the caller is left without a record.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required value is absent, or a value is of the wrong kind.
class RecordTypeError : public RecordReadError {
public:
    using RecordReadError::RecordReadError;
};

// A date and time that is not a readable ISO-8601 text.
class RecordFormatError : public RecordReadError {
public:
    using RecordReadError::RecordReadError;
};

// An enumeration text outside its map.
class RecordArgumentError : public RecordReadError {
public:
    using RecordReadError::RecordReadError;
};

}  // namespace pos
