#pragma once

#include <optional>
#include <string>

#include "platform/json/Value.h"

namespace Orlo::Util {

// Whether a cache copy of a catalogue holds its values in the kinds the packaged catalogue uses,
// so that the items read from it as they read from the packaged one: a boolean where the packaged
// catalogue has a boolean, a whole number within its range where it has a whole number, a number
// within a 32-bit float where it has a fraction, a text where it has a text, and the same for what objects
// and lists hold (each element of a list against every element of the packaged list; an element of another
// kind is left out by the lists' readers, so it is not checked either). Members the packaged
// catalogue does not have, and members the copy leaves out, are not checked: no item reads them,
// or it reads its default.
class CatalogueKinds {
public:
    CatalogueKinds() = delete;

    // The place of the first value of the wrong kind ("Cards[2].mana"); empty when all fit.
    static std::optional<std::string> FirstMismatch(const Platform::Json::Value& copy,
                                                    const Platform::Json::Value& packaged);
};

}  // namespace Orlo::Util
