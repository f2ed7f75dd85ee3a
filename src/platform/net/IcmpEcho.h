#pragma once

#include <cstdint>
#include <string>

namespace Platform::Net {

// One ICMP echo request ("ping") to an IPv4 address written as four dotted numbers. Sending
// never blocks and never resolves names; Poll() checks for the reply without waiting, so a
// routine can look once per check interval. An echo that could not be sent (bad address,
// no permission for ICMP sockets) simply never answers; Error() says why.
class IcmpEcho {
public:
    explicit IcmpEcho(const std::string& ipv4Address);
    ~IcmpEcho();
    IcmpEcho(const IcmpEcho&) = delete;
    IcmpEcho& operator=(const IcmpEcho&) = delete;

    bool Sent() const { return sent_; }
    // True once the matching echo reply has been read.
    bool Poll();
    bool Answered() const { return answered_; }
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    bool raw_ = false;  // raw sockets see every ICMP packet, datagram ones only their own replies
    bool sent_ = false;
    bool answered_ = false;
    std::uint16_t id_ = 0;
    std::uint16_t sequence_ = 0;
    std::uint32_t target_ = 0;  // network byte order
    std::string error_;
};

}  // namespace Platform::Net
