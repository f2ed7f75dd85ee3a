#pragma once

#include "framework/core/IBaseModel.h"
#include "framework/core/ParamDict.h"

namespace Orlo::Core::DictionaryExtensions {

// Appends every entry of commonParameters to parameters, in order, with an add that refuses a
// name the target already holds (DuplicateKeyError; the entries appended before it stay).
// Nothing happens when either is an empty reference, or when either has no entries: an empty
// target stays empty.
void Append(ParamDict* parameters, const ParamDict* commonParameters);
// The same over documents (a null value is an empty reference).
void Append(Document& parameters, const Document& commonParameters);

}  // namespace Orlo::Core::DictionaryExtensions
