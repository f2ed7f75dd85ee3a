/*
 * Checks how wrappers that turn a JSON array into models stay tied to that array. BaseList carries
 * its adds, inserts, removals and Clear through to the raw array, but not Set; BaseCollection
 * carries through only the adding of a Document. The tests parse an array, wrap it with a
 * converter that makes an Entry from a document, change the wrapper, then compare the model keys
 * with the written JSON. The wrapper and the test's raw variable refer to the same array, which is
 * why edits show up in raw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/lists/BaseCollection.h"
#include "framework/lists/BaseList.h"
#include "platform/json/Json.h"

using Orlo::Core::BaseCollection;
using Orlo::Core::BaseCollectionSorted;
using Orlo::Core::BaseList;
using Orlo::Core::Document;
namespace Json = Platform::Json;
namespace Util = Orlo::Util;

namespace {

// Smallest model the tests need. Key reads the document on every call, and two entries with the
// same key still count as different models when their documents are separate.
class Entry : public Orlo::Core::BaseModel {
public:
    explicit Entry(Document doc) : BaseModel(std::move(doc)) {}
    int Key() const { return GetInt("k"); }
};

// Makes a new document on each call, so Doc(9) is never the same document as an earlier Doc(9).
// The identity checks depend on that.
Document Doc(int k) {
    auto d = Json::Value::Object();
    d.Set("k", k);
    return d;
}

// Taking raw by const reference does not shield it: the list keeps hold of the same array and
// edits it.
BaseList<Entry> MakeList(const Json::Value& raw) {
    return BaseList<Entry>(raw, [](const Document& d) { return Entry(d); });
}

// Reads the models, not the array, so after a Set the result can differ from the written JSON.
std::vector<int> Keys(const BaseList<Entry>& list) {
    std::vector<int> out;
    for (const auto& e : list)
        out.push_back(e.Key());
    return out;
}

}  // namespace

TEST(BaseList, ModelsComeFromTheArraysDocumentsOnly) {
    // The bare 3 gives no model, so model and array positions drift apart: key 2 is model 1 but
    // element 2.
    auto raw = Json::ParseStrict(R"([{"k":1}, 3, {"k":2}])");
    auto list = MakeList(raw);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Keys(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.GetRawEnumerator().size(), 2u);
    EXPECT_TRUE(list.GetRaw().SameAs(raw));  // held, not copied

    list.Add(Entry(Doc(7)));
    EXPECT_EQ(Json::Write(raw), R"([{"k":1},3,{"k":2},{"k":7}])");
    EXPECT_FALSE(list.IsReadOnly());
}

TEST(BaseList, EveryChangeKeepsTheArrayInStep) {
    auto raw = Json::ParseStrict(R"([{"k":1}, "note", {"k":2}, {"k":3}])");
    auto list = MakeList(raw);

    // Indexes passed to the list count models, not array elements, so the list has to translate
    // them around the note.
    list.Insert(0, Entry(Doc(0)));
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":2},{"k":3}])");
    // The models are 0, 1, 2, 3 by key, so index 2 means key 2, which sits at element 3 because
    // the note takes element 2.
    list.Insert(2, Entry(Doc(9)));  // before the model with key 2, i.e. after the note
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":9},{"k":2},{"k":3}])");
    // The models are now 0, 1, 9, 2, 3, so model 3 is element 4.
    list.RemoveAt(3);  // the model with key 2: its record goes, the note stays
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":9},{"k":3}])");

    // A copy still matches the list's own model, so Contains and Remove work with it.
    const Entry three = list[3];
    EXPECT_TRUE(list.Contains(three));
    EXPECT_TRUE(list.Remove(three));
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":9}])");
    // An equal but separate document is another model.
    EXPECT_FALSE(list.Remove(Entry(Doc(9))));
    // A failed Remove must leave both sides alone: the models 0, 1, 9 and the four elements.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":9}])");

    // From here the first model says 5 while the array still says 0, until ReLoadModels rebuilds
    // the models.
    list.Set(0, Entry(Doc(5)));  // the model only
    EXPECT_EQ(list[0].Key(), 5);
    EXPECT_EQ(Json::Write(raw), R"([{"k":0},{"k":1},"note",{"k":9}])");
    EXPECT_EQ(list.IndexOf(list[2]), 2);

    EXPECT_EQ(Keys(list), (std::vector<int>{5, 1, 9}));
    list.ReLoadModels();  // back to what the array holds
    EXPECT_EQ(Keys(list), (std::vector<int>{0, 1, 9}));
    EXPECT_EQ(list.ConvertAll([](const Entry& e) { return e.Key() * 10; }), (std::vector<int>{0, 10, 90}));

    // Clear empties the array itself, so the note goes too although it never had a model.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(raw.Size(), 0u);
    EXPECT_THROW(list.RemoveAt(0), Util::ArgumentOutOfRangeError);
}

// The three models fit only when index + 3 <= length: 2 + 3 fits in 5, but 1 + 3 does not fit in
// 3. A negative index is the only one reported as out of range; index 4 in a target of 3 is a
// length error.
TEST(BaseList, CopyToChecksItsBounds) {
    auto raw = Json::ParseStrict(R"([{"k":1}, {"k":2}, {"k":3}])");
    auto list = MakeList(raw);
    // No list entry has key -1, so an untouched slot can be told from a copied one.
    const Entry filler(Doc(-1));
    struct Case {
        std::size_t length;
        int index;
        const char* outcome;  // "ok", "range", "length"
    };
    const std::vector<Case> cases = {{3, 0, "ok"},     {3, 1, "length"}, {5, 2, "ok"},    {5, 3, "length"},
                                     {3, -1, "range"}, {2, 0, "length"}, {3, 4, "length"}};
    for (const auto& c : cases) {
        std::vector<Entry> target(c.length, filler);
        std::string outcome = "ok";
        try {
            list.CopyTo(&target, c.index);
        } catch (const Util::ArgumentOutOfRangeError&) {
            // Must come before the ArgumentError handler: handlers are tried in order, and a base
            // class listed first would also take its derived errors.
            outcome = "range";
        } catch (const Util::ArgumentError& e) {
            outcome = "length";
            EXPECT_STREQ(e.what(), "Index is greater than or equal to array length");
        }
        EXPECT_EQ(outcome, c.outcome) << c.length << "/" << c.index;
        if (outcome == "ok") {
            for (int i = 0; i < 3; ++i) {
                // With length 5 and index 2, slots 2, 3 and 4 hold keys 1, 2 and 3.
                EXPECT_EQ(target[static_cast<std::size_t>(c.index + i)].Key(), i + 1);
            }
        } else {
            // The bounds are checked before the first copy, so a failed call leaves no partly
            // filled target.
            for (const auto& e : target)
                EXPECT_EQ(e.Key(), -1);  // nothing copied
        }
    }
    EXPECT_THROW(list.CopyTo(nullptr, 0), Util::ArgumentNullError);
}

TEST(BaseList, MissingArrayOrConverter) {
    // A null array gives no list at all, unlike the constructor further down, which accepts one
    // and starts empty.
    EXPECT_EQ(BaseList<Entry>::GetListFromArray(Json::Value(), [](const Document& d) { return Entry(d); }),
              nullptr);
    auto raw = Json::ParseStrict(R"([{"k":4}])");
    auto made = BaseList<Entry>::GetListFromArray(raw, [](const Document& d) { return Entry(d); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Count(), 1);
    // Without a converter the result is nullopt even though the array is good.
    EXPECT_EQ(BaseList<Entry>::GetModelListFromArray(raw, {}), std::nullopt);
    EXPECT_EQ(
        BaseList<Entry>::GetModelListFromArray(Json::Value(), [](const Document& d) { return Entry(d); }),
        std::nullopt);

    // A list over nothing holds no models and starts an array on its first addition.
    BaseList<Entry> empty(Json::Value(), [](const Document& d) { return Entry(d); });
    EXPECT_EQ(empty.Count(), 0);
    // The caller has no handle on the array created here, so it is read back through GetRaw.
    empty.Add(Entry(Doc(1)));
    EXPECT_EQ(Json::Write(empty.GetRaw()), R"([{"k":1}])");
}

namespace {

using EntryPtr = std::shared_ptr<Entry>;

// Each call allocates a new Entry, so its result is never an item a collection already holds.
EntryPtr MakeEntry(const Document& d) {
    return std::make_shared<Entry>(d);
}

std::vector<int> Keys(const BaseCollection<EntryPtr>& c) {
    std::vector<int> out;
    for (const auto& e : c)
        out.push_back(e->Key());
    return out;
}

}  // namespace

// Items and array are deliberately looser here than in BaseList: Remove and adding a finished item
// touch only the items, while adding a Document changes both.
TEST(BaseCollection, ItemsFollowTheArrayAndRemoveByIdentity) {
    BaseCollection<EntryPtr> none(Json::Value(), MakeEntry);
    EXPECT_EQ(none.Count(), 0);
    // With no items IndexOf answers 0, not the -1 a filled collection gives for an absent item, so
    // 0 alone does not prove a match.
    EXPECT_EQ(none.IndexOf(MakeEntry(Doc(1))), 0);
    EXPECT_EQ(none.ToString(), "[Collection Count:0\n<empty>]");

    auto raw = Json::ParseStrict(R"([{"k":1}, null, {"k":3}])");
    BaseCollection<EntryPtr> c(raw, MakeEntry);
    // Unlike BaseList, which passes over elements that are not documents, a null element still
    // takes a place here.
    EXPECT_EQ(c.Count(), 3);
    EXPECT_FALSE(c[1]->HasDocument());  // null element: an empty document
    EXPECT_EQ(c.IndexOf(MakeEntry(Doc(1))), -1);
    // Holding the pointers keeps these entries alive and gives Remove and IndexOf the very items
    // to look for.
    const EntryPtr middle = c[1];
    const EntryPtr last = c[2];
    EXPECT_EQ(c.IndexOf(last), 2);

    c.Remove(middle);
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 3}));
    c.Remove(MakeEntry(Doc(3)));  // not present: unchanged
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(raw.Size(), 3u);  // the array keeps every element

    // A finished item joins the items only, so the array stays at three elements.
    c.Add(MakeEntry(Doc(8)));
    EXPECT_EQ(raw.Size(), 3u);
    // A Document is appended to the array and also converted into an item. Key 8 therefore appears
    // among the items but not in the JSON.
    c.Add(Doc(9));
    EXPECT_EQ(Json::Write(raw), R"([{"k":1},null,{"k":3},{"k":9}])");
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 3, 8, 9}));
    // The first item follows a plain newline, later ones a newline and a tab.
    EXPECT_EQ(c.ToString(), "[Collection Count:4\n{\"k\":1}\n\t{\"k\":3}\n\t{\"k\":8}\n\t{\"k\":9}]");

    // A number cannot become a document, so construction throws instead of skipping it as BaseList
    // does.
    EXPECT_THROW(BaseCollection<EntryPtr>(Json::ParseStrict("[{}, 3]"), MakeEntry),
                 Orlo::Core::InvalidCastError);
}

// Changing the collection inside the loop is allowed: at key 1 the item with key 3 is removed and
// 4 is added, yet the walk still gives 1, 2, 3. The changes show in the next walk.
TEST(BaseCollection, AWalkSeesTheItemsAsTheyWereWhenItBegan) {
    auto raw = Json::ParseStrict(R"([{"k":1}, {"k":2}, {"k":3}])");
    BaseCollection<EntryPtr> c(raw, MakeEntry);
    std::vector<int> seen;
    for (const auto& e : c) {
        seen.push_back(e->Key());
        if (e->Key() == 1) {
            c.Remove(c[2]);
            c.Add(Doc(4));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 2, 4}));

    // UpdateRaw with an empty reference keeps the items.
    c.UpdateRaw(Json::Value());
    // The items 1, 2, 4 survive although the raw reference is now null.
    EXPECT_EQ(c.Count(), 3);
    EXPECT_TRUE(c.GetRaw().IsNull());
}

TEST(BaseCollectionSorted, SortsOnceAndAppendsLater) {
    auto raw = Json::ParseStrict(R"([{"k":3}, {"k":1}, {"k":2}])");
    // The comparer's sign sets the order: 1 - 3 is negative, so key 1 goes before key 3.
    BaseCollectionSorted<EntryPtr> c(
        raw, MakeEntry, [](const EntryPtr& a, const EntryPtr& b) { return a->Key() - b->Key(); });
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 2, 3}));
    // Add does not look for the sorted place: 0 lands at the end until Sort is called.
    c.Add(Doc(0));
    EXPECT_EQ(Keys(c), (std::vector<int>{1, 2, 3, 0}));
    c.Sort();
    EXPECT_EQ(Keys(c), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Json::Write(raw), R"([{"k":3},{"k":1},{"k":2},{"k":0}])");  // the array keeps its order

    // Without a comparer the items keep the array's order, including the 0 appended above.
    BaseCollectionSorted<EntryPtr> unsorted(raw, MakeEntry, {});
    EXPECT_EQ(Keys(unsorted), (std::vector<int>{3, 1, 2, 0}));
}
