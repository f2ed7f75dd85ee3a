/*
 * Wraps one server-side key-value bucket so that failures come back as an empty optional or false
 * instead of a library status. The object owns the store handle it is given and releases it
 * through Free. A caller takes a value and its revision from Get and hands that revision back to
 * Update, while Create serves a key that holds nothing. In a web build these calls just report
 * failure.
 */
#include "platform/net/NatsKeyValue.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Net {

// A web page has no message-server client; no bucket is ever opened there.
void NatsKeyValue::Free::operator()(kvStore*) const {}
NatsKeyValue::NatsKeyValue(kvStore* store) : store_(store) {}
NatsKeyValue::~NatsKeyValue() = default;
std::optional<NatsKeyValue::Entry> NatsKeyValue::Get(std::string_view) {
    return std::nullopt;
}
std::optional<std::uint64_t> NatsKeyValue::Create(std::string_view, std::string_view) {
    return std::nullopt;
}
std::optional<std::uint64_t> NatsKeyValue::Update(std::string_view, std::string_view, std::uint64_t) {
    return std::nullopt;
}
bool NatsKeyValue::Delete(std::string_view) {
    return false;
}

}  // namespace Platform::Net

#else

#include <nats/nats.h>

namespace Platform::Net {

void NatsKeyValue::Free::operator()(kvStore* store) const {
    kvStore_Destroy(store);
}

NatsKeyValue::NatsKeyValue(kvStore* store) : store_(store) {}
NatsKeyValue::~NatsKeyValue() = default;

std::optional<NatsKeyValue::Entry> NatsKeyValue::Get(std::string_view key) {
    kvEntry* raw = nullptr;
    if (kvStore_Get(&raw, store_.get(), std::string(key).c_str()) != NATS_OK || raw == nullptr) {
        return std::nullopt;
    }
    Entry entry;
    // Copied by length, so a value may contain zero bytes, and copied before kvEntry_Destroy
    // releases the entry that holds the bytes.
    entry.value.assign(static_cast<const char*>(kvEntry_Value(raw)),
                       static_cast<std::size_t>(kvEntry_ValueLen(raw)));
    entry.revision = kvEntry_Revision(raw);
    kvEntry_Destroy(raw);
    return entry;
}

std::optional<std::uint64_t> NatsKeyValue::Create(std::string_view key, std::string_view value) {
    std::uint64_t revision = 0;
    if (kvStore_Create(&revision, store_.get(), std::string(key).c_str(), value.data(),
                       static_cast<int>(value.size())) != NATS_OK) {
        return std::nullopt;
    }
    return revision;
}

std::optional<std::uint64_t> NatsKeyValue::Update(std::string_view key, std::string_view value,
                                                  std::uint64_t lastRevision) {
    std::uint64_t revision = 0;
    // If Get gave revision 7 and another process has written the key since, an update against 7 is
    // refused. Other errors give the same empty result, so it does not prove a lost race.
    if (kvStore_Update(&revision, store_.get(), std::string(key).c_str(), value.data(),
                       static_cast<int>(value.size()), lastRevision) != NATS_OK) {
        return std::nullopt;
    }
    return revision;
}

bool NatsKeyValue::Delete(std::string_view key) {
    return kvStore_Delete(store_.get(), std::string(key).c_str()) == NATS_OK;
}

}  // namespace Platform::Net

#endif
