/*
 * Sends one ICMP echo request from the constructor and lets the caller look for the reply later.
 * The constructor parses the address, opens a non-blocking socket, builds the 16-byte packet and
 * sends it; each failure on the way sets an error text and leaves sent_ false. Poll() then reads
 * whatever has arrived and compares it with the target, sequence number and, on raw sockets, the
 * identifier kept from sending.
 */
#include "platform/net/IcmpEcho.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace Platform::Net {

namespace {

// Adds the bytes as 16-bit words, high byte first, and returns the complement. A trailing odd byte
// counts as the high half of a word, so 0xAB adds 0xAB00.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    }
    if (size % 2 == 1) {
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    }
    // Carries go back into the low 16 bits, and one round may not be enough: 0x1ffff folds to
    // 0x10000, then to 1.
    while (sum >> 16) {
        sum = (sum & 0xffff) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

// Shared by all echoes of the process, so several running at once can tell their replies apart.
// The first value is 1, and the count wraps to 0 after 65535.
std::uint16_t NextSequence() {
    static std::atomic<std::uint16_t> sequence{0};
    return ++sequence;
}

}  // namespace

IcmpEcho::IcmpEcho(const std::string& ipv4Address) {
#ifdef __EMSCRIPTEN__
    // A browser cannot send ICMP: the echo is never answered, so the address reads unreachable.
    error_ = "no ICMP in a web page";
    (void)ipv4Address;
    return;
#endif
    in_addr addr{};
    if (inet_pton(AF_INET, ipv4Address.c_str(), &addr) != 1) {
        error_ = "not an IPv4 address";
        return;
    }
    target_ = addr.s_addr;

    // Unprivileged ping sockets where the system allows them, raw sockets otherwise.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    // The datagram socket may be refused by system settings; if the raw one fails too, the error
    // text below describes that second attempt.
    if (fd_ < 0) {
        fd_ = socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        error_ = std::string("no ICMP socket: ") + std::strerror(errno);
        return;
    }

    id_ = static_cast<std::uint16_t>(getpid() & 0xffff);
    sequence_ = NextSequence();
    // An 8-byte header and 8 bytes of payload. The zero fill matters: the checksum field must be
    // zero while the sum is computed.
    std::array<std::uint8_t, 16> packet{};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<std::uint8_t>(id_ >> 8);
    packet[5] = static_cast<std::uint8_t>(id_ & 0xff);
    packet[6] = static_cast<std::uint8_t>(sequence_ >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence_ & 0xff);
    std::memcpy(packet.data() + 8, "hornrush", 8);
    const std::uint16_t sum = Checksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum & 0xff);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = addr;
    if (sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) <
        0) {
        error_ = std::string("echo not sent: ") + std::strerror(errno);
        return;
    }
    sent_ = true;
}

IcmpEcho::~IcmpEcho() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool IcmpEcho::Poll() {
    // Without a sent packet there is nothing to wait for, and a found answer is remembered, so
    // later calls do not touch the socket.
    if (answered_ || !sent_) {
        return answered_;
    }
    std::array<std::uint8_t, 1024> buffer{};
    for (;;) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof(from);
        const ssize_t n =
            recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        // The socket is non-blocking, so an empty queue ends the loop here; any other read error
        // is also treated as no answer yet.
        if (n < 0) {
            return false;  // nothing (more) waiting
        }
        std::size_t offset = 0;
        if (raw_) {
            if (n < 20) {
                continue;
            }
            // The low four bits give the header length in 32-bit words: 0x45 yields 5 * 4 = 20
            // bytes, more when IP options are present.
            offset = static_cast<std::size_t>(buffer[0] & 0x0f) * 4;  // skip the IP header
        }
        // Keeps the reads of icmp[0] to icmp[7] within what was received.
        if (static_cast<std::size_t>(n) < offset + 8) {
            continue;
        }
        const std::uint8_t* icmp = buffer.data() + offset;
        if (icmp[0] != ICMP_ECHOREPLY || from.sin_addr.s_addr != target_) {
            continue;  // our own request seen on loopback, or someone else's traffic
        }
        const auto seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
        // Ping sockets rewrite the identifier; the kernel already routed the reply to us.
        const auto id = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
        if (seq == sequence_ && (!raw_ || id == id_)) {
            answered_ = true;
            return true;
        }
    }
}

}  // namespace Platform::Net
