/*
 * Times JSON parsing, JSON writing and typed model reads on catalogue text built in memory, with
 * no file access. Input is prepared before each timed loop; parsing and writing run with 6 and 200
 * cards, the typed reads with one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/BaseModel.h"
#include "platform/json/Json.h"

namespace {

// A document shaped like the card catalogue, with `count` entries.
std::string CatalogueText(int count) {
    std::string text = R"({"Cards":[)";
    for (int i = 0; i < count; ++i) {
        // The comma precedes every entry but the first, so a count of 0 still gives valid JSON
        // with an empty array.
        if (i > 0) {
            text += ',';
        }
        // Sprite names repeat every five entries: entry 7 gets CDID_7 and bull_blue_2.
        text +=
            R"({"id":"CDID_)" + std::to_string(i) + R"(","Name":"Bull )" + std::to_string(i) +
            R"(","Mana":3,"Weight":50.5,"Force":30,"Damage":4,"Size":120,"Speed":2.5,"Sprite":"bull_blue_)" +
            std::to_string(i % 5) + R"("})";
    }
    text += "]}";
    return text;
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string text = CatalogueText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::Json::ParseStrict(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCatalogue)->Arg(6)->Arg(200);

void BM_WriteCatalogue(benchmark::State& state) {
    const Platform::Json::Value doc =
        Platform::Json::ParseStrict(CatalogueText(static_cast<int>(state.range(0))));
    std::string out;
    for (auto _ : state) {
        // Clearing normally keeps the string's capacity, so later passes reuse the buffer instead
        // of growing it again.
        out.clear();
        Platform::Json::WriteTo(doc, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteCatalogue)->Arg(6)->Arg(200);

// The battle reads card numbers through the typed getters.
void BM_ModelTypedReads(benchmark::State& state) {
    const Platform::Json::Value doc = Platform::Json::ParseStrict(CatalogueText(1));
    // The count of 1 above guarantees the entry that At(0) reads.
    const Orlo::Core::BaseModel card(doc.Find("Cards")->At(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(card.GetInt("Mana"));
        benchmark::DoNotOptimize(card.GetFloat("Weight"));
        benchmark::DoNotOptimize(card.GetString("Sprite"));
    }
}
BENCHMARK(BM_ModelTypedReads);

}  // namespace

BENCHMARK_MAIN();
