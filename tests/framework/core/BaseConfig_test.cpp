/*
 * Checks catalogues read from JSON resources: the first Instance() call of a type creates the
 * object, loads its document and registers it with BaseConfigManager, and Items() then gives a
 * wrapper for each object in the array under the root key. The wrappers share their elements with
 * the document, so Add and Remove must keep the two in step. The instance is static per type and
 * outlives a test, while the folders are new for each test. A test therefore writes its file
 * before the first Instance() call and needs a catalogue number that no other test uses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/core/BaseConfig.h"
#include "framework/core/BaseConfigManager.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

using Orlo::Core::BaseConfig;
using Orlo::Core::BaseConfigManager;
using Orlo::Core::BaseModel;
using Orlo::Core::Document;

namespace {

class Item : public BaseModel {
public:
    explicit Item(Document d) : BaseModel(std::move(d)) {}
};

// Counts the PreLoad calls of all Catalogue types together, so a test that reads it must reset it
// first. Atomic, since a load may run on whichever thread asks first.
std::atomic<int> g_loads{0};

// A catalogue per test (the statics are per type), over a resource named after it.
template <int N>
class Catalogue : public BaseConfig<Catalogue<N>, Item> {
public:
    using Base = BaseConfig<Catalogue<N>, Item>;
    std::string ResourceName() const override { return "Test/Catalogue" + std::to_string(N); }
    std::optional<std::string> RootKey() const override { return "items"; }
    typename Base::ItemConverterFunc ItemConverter() const override { return Base::ConstructItems(); }
    void PreLoad() override { ++g_loads; }
};

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Files::SetResourcesRoot(dir.Path());
        Platform::Files::SetCacheDir(cache.Path());
    }
    // The roots are process-wide, so they are reset here, before the two temporary folders go away
    // with the fixture's members.
    void TearDown() override {
        Platform::Files::SetResourcesRoot({});
        Platform::Files::SetCacheDir({});
    }
    // ASSERT_TRUE needs a void function; a failed write ends only this helper, and the calling
    // test goes on.
    void Write(int n, const std::string& text) {
        ASSERT_TRUE(Platform::Files::WriteFileAtomic(
            dir.Path() / "Test" / ("Catalogue" + std::to_string(n) + ".json"), text));
    }
    TestSupport::TempDir dir;
    TestSupport::TempDir cache;
};

std::vector<std::string> Ids(const std::shared_ptr<std::vector<std::shared_ptr<Item>>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : *items) {
        ids.push_back(item->Id().value_or("-"));
    }
    return ids;
}

}  // namespace

TEST_F(Resources, InstanceLoadsOnceRegistersAndWrapsTheObjectsOfTheRootArray) {
    Write(1, R"({"items":[{"id":"a"},"x",{"id":"b"},null,7]})");
    auto first = Catalogue<1>::Instance();
    EXPECT_EQ(first, Catalogue<1>::Instance());
    EXPECT_EQ(Ids(first->Items()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(first->ConfigItems()->size(), 2u);
    EXPECT_EQ(BaseConfigManager::GetConfiguration("Test/Catalogue1"), first);
    EXPECT_EQ(BaseConfigManager::GetConfiguration("test/catalogue1"), nullptr);
    int registered = 0;
    for (const auto& c : BaseConfigManager::Configurations()) {
        // Compared by pointer, as the registry also holds what other tests registered.
        registered += c == first ? 1 : 0;
    }
    EXPECT_EQ(registered, 1);

    // Items wrap the catalogue's own elements.
    first->Items()->front()->Set("name", "changed");
    EXPECT_EQ(first->GetRaw().Find("items")->At(0).Find("name")->AsString(), "changed");
}

TEST_F(Resources, AddAndRemoveKeepDocumentAndItemsAligned) {
    Write(2, R"({"items":[{"id":"a"},{"id":"b"},{"id":"c"}]})");
    auto cat = Catalogue<2>::Instance();
    auto array = [&] { return cat->GetRaw().Find("items"); };

    cat->Add(Platform::Json::ParseStrict(R"({"id":"d"})"));
    EXPECT_EQ(Ids(cat->Items()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(array()->Size(), 4u);
    EXPECT_EQ(array()->At(3).Find("id")->AsString(), "d");

    cat->Remove(cat->Items()->at(1));
    EXPECT_EQ(Ids(cat->Items()), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(array()->Size(), 3u);
    EXPECT_EQ(array()->At(1).Find("id")->AsString(), "c");

    // Not an item of this catalogue, or none at all: nothing changes.
    cat->Remove(std::make_shared<Item>(Platform::Json::ParseStrict(R"({"id":"a"})")));
    cat->Remove(nullptr);
    // The stranger carries the id "a" like a real item, so removal goes by the item itself and not
    // by its id.
    EXPECT_EQ(cat->Items()->size(), 3u);
    EXPECT_EQ(array()->Size(), 3u);
}

TEST_F(Resources, RemoveFindsTheItemsOwnElementAmongNonObjects) {
    Write(3, R"({"items":["x",{"id":"a"},5,{"id":"b"}]})");
    auto cat = Catalogue<3>::Instance();
    // Item 1 is the one with id "b", which is element 3 of the array. Removing element 1 instead
    // would take out "a", so an item's position must not be used as an array index.
    cat->Remove(cat->Items()->at(1));
    EXPECT_EQ(Ids(cat->Items()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Platform::Json::Write(cat->GetRaw()), R"({"items":["x",{"id":"a"},5]})");
}

TEST_F(Resources, UnreadableResourcesLeaveAnEmptyItemList) {
    // Must start before the first access, because the messages are logged while the catalogues
    // load.
    Platform::Log::StartCapture();
    // Each case is its own catalogue type.
    Write(5, "");
    Write(6, R"({"items":[{"id":"a"})");
    Write(7, "[1,2,3]");
    std::vector<std::shared_ptr<std::vector<std::shared_ptr<Item>>>> lists = {
        Catalogue<4>::Instance()->Items(),  // missing
        Catalogue<5>::Instance()->Items(),  // empty
        Catalogue<6>::Instance()->Items(),  // truncated
        Catalogue<7>::Instance()->Items(),  // not an object
    };
    for (const auto& list : lists) {
        // A document that cannot be used gives an empty list, unlike a readable one without the
        // array, which gives null (next test).
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->empty());
    }
    EXPECT_TRUE(Platform::Log::CapturedContains("catalogue Test/Catalogue4"));
    EXPECT_TRUE(Platform::Log::CapturedContains("catalogue Test/Catalogue7"));
}

TEST_F(Resources, NoArrayUnderTheRootKeyGivesNoItemListEveryTime) {
    Write(8, R"({"items":{"id":"a"}})");
    auto cat = Catalogue<8>::Instance();
    // The null is not kept as a final answer: a later access looks for the array again, which is
    // why Set below is enough to bring the items in.
    EXPECT_EQ(cat->Items(), nullptr);
    EXPECT_FALSE(cat->ConfigItems().has_value());
    cat->Add(Platform::Json::ParseStrict("{}"));  // nothing to add to
    EXPECT_EQ(cat->Items(), nullptr);
    // Once the array appears, the next access loads it.
    cat->Set("items", Platform::Json::ParseStrict(R"([{"id":"z"}])"));
    EXPECT_EQ(Ids(cat->Items()), std::vector<std::string>{"z"});
}

TEST_F(Resources, CacheCopyOverridesTheResource) {
    Write(9, R"({"items":[{"id":"packaged"}]})");
    // The cache file has the bare resource name, without the .json ending of the packaged file.
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(cache.Path() / "Test" / "Catalogue9",
                                                 R"({"items":[{"id":"cached"}]})"));
    EXPECT_EQ(Ids(Catalogue<9>::Instance()->Items()), std::vector<std::string>{"cached"});
}

TEST_F(Resources, ReloadClearAndRefresh) {
    Write(10, R"({"items":[{"id":"a"}]})");
    auto cat = Catalogue<10>::Instance();
    Write(10, R"({"items":[{"id":"a"},{"id":"b"}]})");
    cat->Reload();
    EXPECT_EQ(cat->Items()->size(), 2u);
    EXPECT_EQ(Catalogue<10>::Instance(), cat);

    cat->Refresh();  // reloads this object, which stops being the instance
    EXPECT_EQ(cat->Items()->size(), 2u);
    auto fresh = Catalogue<10>::Instance();
    EXPECT_NE(fresh, cat);
    EXPECT_EQ(fresh->Items()->size(), 2u);

    // Clear drops the document and also the object's role as instance, so the next Instance() call
    // makes a third object.
    fresh->Clear();
    EXPECT_FALSE(fresh->HasDocument());
    EXPECT_NE(Catalogue<10>::Instance(), fresh);
    // The registry keeps every object it was given.
    int registered = 0;
    for (const auto& c : BaseConfigManager::Configurations()) {
        registered += c->ResourceName() == "Test/Catalogue10" ? 1 : 0;
    }
    // These are cat, fresh and the object made after Clear. Loading cat again through Reload and
    // Refresh added no entry, and lookup by name gives the earliest one.
    EXPECT_EQ(registered, 3);
    EXPECT_EQ(BaseConfigManager::GetConfiguration("Test/Catalogue10"), cat);
}

TEST_F(Resources, ConcurrentFirstAccessCreatesAndLoadsOneObject) {
    Write(11, R"({"items":[{"id":"a"}]})");
    g_loads = 0;
    std::vector<std::shared_ptr<Catalogue<11>>> seen(8);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            // Holds the threads back until all are started, so that their first calls compete.
            while (!go.load()) {
            }
            seen[i] = Catalogue<11>::Instance();
            seen[i]->Items();
        });
    }
    go = true;
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
    EXPECT_EQ(g_loads.load(), 1);
    int registered = 0;
    for (const auto& c : BaseConfigManager::Configurations()) {
        registered += c == seen[0] ? 1 : 0;
    }
    EXPECT_EQ(registered, 1);
}

namespace {
// A catalogue whose loading reaches its own Instance() and Items() again.
class Reentrant : public BaseConfig<Reentrant, Item> {
public:
    std::string ResourceName() const override { return "Test/Catalogue12"; }
    std::optional<std::string> RootKey() const override { return "items"; }
    ItemConverterFunc ItemConverter() const override { return ConstructItems(); }
    void PostLoad() override {
        // Runs inside the load that Instance() started, so this inner call must return the object
        // being loaded instead of loading again or waiting for itself. Kept as a raw pointer,
        // since an owning one would make the object keep itself alive.
        seenDuringLoad = Instance().get();
        itemsDuringLoad = Items() ? Items()->size() : 0;
    }
    Reentrant* seenDuringLoad = nullptr;
    std::size_t itemsDuringLoad = 0;
};

// Throws in the first PostLoad only, so a second Instance() call can show what the failed load
// left behind.
class Failing : public BaseConfig<Failing, Item> {
public:
    std::string ResourceName() const override { return "Test/Catalogue13"; }
    std::optional<std::string> RootKey() const override { return "items"; }
    ItemConverterFunc ItemConverter() const override { return ConstructItems(); }
    void PostLoad() override {
        if (++attempts == 1) {
            throw std::runtime_error("post-load failed");
        }
    }
    int attempts = 0;
};
}  // namespace

TEST_F(Resources, LoadSeesThePartlyLoadedInstanceAndErrorsReachTheCaller) {
    ASSERT_TRUE(
        Platform::Files::WriteFileAtomic(dir.Path() / "Test" / "Catalogue12.json", R"({"items":[{},{}]})"));
    auto r = Reentrant::Instance();
    EXPECT_EQ(r->seenDuringLoad, r.get());
    // Both empty objects count as items, and the list is already usable when PostLoad runs.
    EXPECT_EQ(r->itemsDuringLoad, 2u);

    ASSERT_TRUE(
        Platform::Files::WriteFileAtomic(dir.Path() / "Test" / "Catalogue13.json", R"({"items":[{}]})"));
    EXPECT_THROW(Failing::Instance(), std::runtime_error);
    EXPECT_EQ(BaseConfigManager::GetConfiguration("Test/Catalogue13"), nullptr);
    auto f = Failing::Instance();  // the instance stayed; now it registers
    // Still 1: the second call does not run PostLoad again, it returns the kept object and makes
    // up for the registration that the exception prevented.
    EXPECT_EQ(f->attempts, 1);
    EXPECT_EQ(BaseConfigManager::GetConfiguration("Test/Catalogue13"), f);
}
