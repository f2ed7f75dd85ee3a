// The analytics outbox file as the next run finds it (cut off by a crash, damaged, edited): it
// loads without crashing, keeps every event at most once in sequence order, numbers new events
// after everything it saw, and what it leaves on disk reads back as what it holds.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/json/Reader.h"
#include "platform/json/Value.h"
#include "platform/sdk/EventOutbox.h"

namespace {

using Platform::Sdk::EventOutbox;

std::vector<std::pair<std::uint64_t, std::string>> Contents(const EventOutbox& box) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    for (const auto& e : box.Entries()) {
        out.emplace_back(e.seq, e.json);
    }
    return out;
}

void CheckOrder(const EventOutbox& box) {
    std::uint64_t last = 0;
    for (const auto& e : box.Entries()) {
        HR_FUZZ_CHECK(e.seq > last);
        HR_FUZZ_CHECK(e.seq < box.NextSeq());
        const auto parsed = Platform::Json::ParseLenient(e.json);
        HR_FUZZ_CHECK(parsed && parsed->IsObject());
        last = e.seq;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzSupport::Scratch() / "cache" / "sdk" / "outbox.jsonl";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    constexpr std::size_t kLimit = 8;
    EventOutbox box(file, kLimit);
    box.Load();
    CheckOrder(box);
    HR_FUZZ_CHECK(box.Size() <= kLimit);
    HR_FUZZ_CHECK(box.NextSeq() >= 1);

    // A new event goes after everything seen; an acknowledgement of the oldest removes it alone.
    auto event = Platform::Json::Value::Object();
    event.Set("event_type", "fuzz");
    const std::uint64_t before = box.NextSeq();
    const std::uint64_t seq = box.Add(event);
    // The numbering only restarts when a damaged journal left it at the limit.
    HR_FUZZ_CHECK(seq == before || before > (std::uint64_t{1} << 53));
    CheckOrder(box);
    if (box.Size() > 1) {
        box.Acknowledge(box.Entries().front().seq);
    }
    CheckOrder(box);
    const auto held = Contents(box);
    const std::uint64_t next = box.NextSeq();

    EventOutbox again(file, kLimit);
    again.Load();
    HR_FUZZ_CHECK(Contents(again) == held);
    HR_FUZZ_CHECK(again.NextSeq() == next);
    return 0;
}
