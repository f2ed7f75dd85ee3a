#pragma once

#include <string>

namespace Platform::Net {

// One message as it came off the wire: nothing in it has been checked.
struct NatsMessage {
    std::string subject;
    std::string data;
    std::string reply;  // empty when the sender expects no answer
};

}  // namespace Platform::Net
