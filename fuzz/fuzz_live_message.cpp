// What a live match reads from the message server: room messages, the matchmaker's replies, seek
// requests and cancels (also as the matchmaker reads them back from its waiting list), and the
// signed envelope around room messages. The first byte picks the form. Anything either decodes or
// is refused; what decodes encodes to a text that decodes to the same message.
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "game/live/PairingReply.h"
#include "game/live/RoomMessage.h"
#include "game/live/SeekRequest.h"
#include "game/live/SignedEnvelope.h"
#include "platform/crypto/Ed25519Key.h"

namespace {

using namespace HornRush::Live;

const Platform::Crypto::Ed25519Key& Key() {
    static const Platform::Crypto::Ed25519Key key = [] {
        auto made = Platform::Crypto::Ed25519Key::Generate();
        if (!made) {
            std::abort();
        }
        return std::move(*made);
    }();
    return key;
}

// Decoding the encoding of a decoded message gives the same encoding.
template <typename Message>
void CheckRoundTrip(const std::optional<Message>& message) {
    if (!message) {
        return;
    }
    const std::string text = message->Encode();
    const auto again = Message::Decode(text);
    HR_FUZZ_CHECK(again.has_value());
    HR_FUZZ_CHECK(again->Encode() == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    Key();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes = FuzzSupport::Text(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            CheckRoundTrip(RoomMessage::Decode(bytes));
            break;
        case 1:
            CheckRoundTrip(PairingReply::Decode(bytes));
            break;
        case 2: {
            const auto request = SeekRequest::Decode(bytes);
            CheckRoundTrip(request);
            if (request) {
                // The matchmaker takes a withdrawal under the key the request waits under.
                HR_FUZZ_CHECK(
                    SeekCancel::Decode(SeekCancel{request->WaitingKey(), request->ticket}.Encode()));
            }
            break;
        }
        case 3:
            CheckRoundTrip(SeekCancel::Decode(bytes));
            break;
        case 4: {
            // Bytes off the wire open only with a signature over this subject; a sealed body
            // opens to itself and to nothing under another subject.
            const std::string subject = "hr.room.0123456789abcdef.blue";
            if (const auto body = SignedEnvelope::Open(Key().PublicKey(), subject, bytes)) {
                HR_FUZZ_CHECK(bytes.size() >= Platform::Crypto::Ed25519Key::kSignatureSize);
                HR_FUZZ_CHECK(*body == bytes.substr(Platform::Crypto::Ed25519Key::kSignatureSize));
            }
            const std::string sealed = SignedEnvelope::Seal(Key(), subject, bytes);
            const auto opened = SignedEnvelope::Open(Key().PublicKey(), subject, sealed);
            HR_FUZZ_CHECK(opened && *opened == bytes);
            HR_FUZZ_CHECK(!SignedEnvelope::Open(Key().PublicKey(), "hr.room.0123456789abcdef.red", sealed));
            CheckRoundTrip(RoomMessage::Decode(*opened));
            break;
        }
    }
    return 0;
}
