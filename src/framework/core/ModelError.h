#pragma once

#include <stdexcept>
#include <string>

namespace Orlo::Core {

// Errors that models raise to their callers. Models never catch, log or replace them.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text (or a value's text form) that is not a number of the wanted kind.
class FormatError : public ModelError {
public:
    using ModelError::ModelError;
};

// A number outside the wanted type's range.
class OverflowError : public ModelError {
public:
    using ModelError::ModelError;
};

// A value of the wrong kind where no conversion is made (GetBool on a number).
class InvalidCastError : public ModelError {
public:
    using ModelError::ModelError;
};

// An empty value where a value is needed (GetAsString of a null).
class NullValueError : public ModelError {
public:
    using ModelError::ModelError;
};

// The indexer read of an absent key.
class KeyNotFoundError : public ModelError {
public:
    using ModelError::ModelError;
};

// A getter that needs a document used on a model without one.
class NoDocumentError : public ModelError {
public:
    NoDocumentError() : ModelError("model has no document") {}
};

// A text that names no member of an enumeration.
class EnumParseError : public ModelError {
public:
    using ModelError::ModelError;
};

// An add of a key that the map already holds.
class DuplicateKeyError : public ModelError {
public:
    using ModelError::ModelError;
};

}  // namespace Orlo::Core
