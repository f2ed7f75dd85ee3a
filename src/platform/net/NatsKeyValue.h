#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct __kvStore kvStore;

namespace Platform::Net {

// A key-value bucket kept by the server, shared by every process that opens it. Writes are
// compare-and-set on the key's revision, so processes that race on one key cannot both win.
class NatsKeyValue {
public:
    struct Entry {
        std::string value;
        std::uint64_t revision = 0;
    };

    explicit NatsKeyValue(kvStore* store);
    ~NatsKeyValue();
    NatsKeyValue(const NatsKeyValue&) = delete;
    NatsKeyValue& operator=(const NatsKeyValue&) = delete;

    // The key's value, or empty when it was never written, was deleted or cannot be read.
    std::optional<Entry> Get(std::string_view key);
    // Writes only when the key holds nothing; the new revision, or empty when it lost the race.
    std::optional<std::uint64_t> Create(std::string_view key, std::string_view value);
    // Writes only when the key's revision is still lastRevision.
    std::optional<std::uint64_t> Update(std::string_view key, std::string_view value,
                                        std::uint64_t lastRevision);
    bool Delete(std::string_view key);

private:
    struct Free {
        void operator()(kvStore* store) const;
    };
    std::unique_ptr<kvStore, Free> store_;
};

}  // namespace Platform::Net
