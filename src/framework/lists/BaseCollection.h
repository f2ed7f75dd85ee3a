#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/BaseModel.h"
#include "framework/core/ModelError.h"
#include "framework/lists/ModelIdentity.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

// Items made from a JSON array of documents. The item array is replaced, never changed in
// place, so a walk over the collection sees the items as they were when it began even if the
// collection changes meanwhile.
template <typename T>
class BaseCollection {
    static_assert(!std::is_same_v<T, Document>, "items are made from documents, not documents themselves");

public:
    using ItemCtor = std::function<T(const Document&)>;
    using Items = std::vector<T>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(std::shared_ptr<const Items> items, std::size_t index)
            : items_(std::move(items)), index_(index) {}
        reference operator*() const { return (*items_)[index_]; }
        pointer operator->() const { return &(*items_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++index_;
            return old;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        std::shared_ptr<const Items> items_;  // keeps the walked array alive
        std::size_t index_ = 0;
    };

    BaseCollection(Platform::Json::Value itemArray, ItemCtor constructor)
        : _ItemCtor(std::move(constructor)) {
        UpdateRaw(std::move(itemArray));
    }
    virtual ~BaseCollection() = default;
    BaseCollection(const BaseCollection&) = delete;
    BaseCollection& operator=(const BaseCollection&) = delete;

    // Takes the array; for an empty reference nothing else changes, otherwise the items are
    // rebuilt, one per element in order. An element that is neither an object nor null raises
    // InvalidCastError (null reaches the constructor as an empty document).
    void UpdateRaw(Platform::Json::Value itemArray) {
        _Collection = std::move(itemArray);
        if (_Collection.IsNull()) {
            return;
        }
        if (!_Collection.IsArray()) {
            throw InvalidCastError("a collection is made from an array of documents");
        }
        auto items = std::make_shared<Items>();
        items->reserve(_Collection.Size());
        for (const auto& element : _Collection.Elements()) {
            if (!element.IsObject() && !element.IsNull()) {
                throw InvalidCastError("collection element is not a document");
            }
            items->push_back(_ItemCtor(element));
        }
        _Items = std::move(items);
    }

    const T& operator[](int index) const { return _Items->at(static_cast<std::size_t>(index)); }
    int Count() const { return _Items ? static_cast<int>(_Items->size()) : 0; }

    // Position of the item; -1 when absent, 0 when there is no item array at all.
    int IndexOf(const T& item) const {
        if (!_Items) {
            return 0;
        }
        for (std::size_t i = 0; i < _Items->size(); ++i) {
            if (ListDetail::SameModel((*_Items)[i], item)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Appends the item; the JSON array is not changed.
    void Add(T item) {
        auto items = _Items ? std::make_shared<Items>(*_Items) : std::make_shared<Items>();
        items->push_back(std::move(item));
        _Items = std::move(items);
    }

    // Appends the document to the JSON array and its item to the items.
    void Add(const Document& document) {
        if (!_Collection.IsArray()) {
            _Collection = Platform::Json::Value::Array();
        }
        _Collection.Push(document);
        Add(_ItemCtor(document));
    }

    // The items without this item (the same item: same document, same pointer); the JSON array
    // is not changed.
    void Remove(const T& item) {
        if (!_Items || IndexOf(item) < 0) {
            return;
        }
        auto items = std::make_shared<Items>();
        items->reserve(_Items->size());
        for (const auto& existing : *_Items) {
            if (!ListDetail::SameModel(existing, item)) {
                items->push_back(existing);
            }
        }
        _Items = std::move(items);
    }

    Platform::Json::Value GetRaw() const { return _Collection; }

    const_iterator begin() const { return const_iterator(Snapshot(), 0); }
    const_iterator end() const {
        auto snapshot = Snapshot();
        const std::size_t size = snapshot->size();
        return const_iterator(std::move(snapshot), size);
    }
    // The items as they are now, for a walk that outlives later changes.
    std::shared_ptr<const Items> GetEnumerator() const { return Snapshot(); }

    std::string ToString() const {
        std::string body;
        if (Count() == 0) {
            body = "<empty>";
        } else {
            for (std::size_t i = 0; i < _Items->size(); ++i) {
                if (i > 0) {
                    body += "\n\t";
                }
                body += ListDetail::EntryText((*_Items)[i]);
            }
        }
        return "[Collection Count:" + std::to_string(Count()) + "\n" + body + "]";
    }

protected:
    std::shared_ptr<const Items> Snapshot() const {
        static const auto kNone = std::make_shared<const Items>();
        return _Items ? std::shared_ptr<const Items>(_Items) : kNone;
    }

    Platform::Json::Value _Collection;
    ItemCtor _ItemCtor;
    std::shared_ptr<Items> _Items;  // none until an array arrives
};

// A collection kept in the order of a comparison, sorted once when it is made (and whenever
// Sort is called); added items go at the end.
template <typename T>
class BaseCollectionSorted : public BaseCollection<T> {
public:
    using SortFunction = std::function<int(const T&, const T&)>;

    BaseCollectionSorted(Platform::Json::Value itemArray, typename BaseCollection<T>::ItemCtor constructor,
                         SortFunction sortFunction)
        : BaseCollection<T>(std::move(itemArray), std::move(constructor)),
          _SortFunction(std::move(sortFunction)) {
        Sort();
    }

    // Orders the items by the comparison (equal items keep their order). A walk already under
    // way keeps the order it started with.
    virtual void Sort() {
        if (!this->_Items || !_SortFunction) {
            return;
        }
        auto items = std::make_shared<typename BaseCollection<T>::Items>(*this->_Items);
        std::stable_sort(items->begin(), items->end(),
                         [this](const T& a, const T& b) { return _SortFunction(a, b) < 0; });
        this->_Items = std::move(items);
    }

protected:
    SortFunction _SortFunction;
};

}  // namespace Orlo::Core
