#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/AtomicShared.h"
#include "framework/core/BaseConfigManager.h"
#include "framework/core/BaseModel.h"
#include "framework/core/IBaseConfig.h"
#include "framework/util/Util.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

// A configuration catalogue: a model whose document is loaded from a packaged JSON resource (or a
// copy of it in the cache folder) and whose items are the objects of the array under RootKey(),
// each wrapped in an item model U over that very element (so Set on an item changes the
// catalogue's document).
//
// T is the concrete catalogue itself and needs a public default constructor; it supplies
// ResourceName(), RootKey() and ItemConverter():
//
//   class CardManager : public Orlo::Core::BaseConfig<CardManager, Card> {
//   public:
//       std::string ResourceName() const override { return "HornRush/Cards"; }
//       std::optional<std::string> RootKey() const override { return "Cards"; }
//       ItemConverterFunc ItemConverter() const override { return ConstructItems(); }
//   };
//   for (const auto& card : *CardManager::Instance()->Items()) ...
//
// One instance per catalogue type, created and loaded on first use of Instance() under the type's
// own lock, then registered with BaseConfigManager. A resource that is missing or not a JSON
// object is logged and leaves the catalogue with an empty item list.
template <typename T, typename U>
class BaseConfig : public BaseModel, public IBaseConfig {
public:
    using ItemPtr = std::shared_ptr<U>;
    using ItemList = std::vector<ItemPtr>;
    using ItemConverterFunc = std::function<ItemPtr(const Document&)>;
    using DeserializeFunction = std::function<Document(std::string_view)>;
    using SerializeFunction = std::function<bool(const std::filesystem::path&, const Document&)>;

    // The type's single instance, created and loaded on first access. If Load() raises, the error
    // reaches the caller and the (partly loaded) instance stays; it is registered on the next access.
    static std::shared_ptr<T> Instance();

    // The item list, loaded on first access; null when the document has no array under RootKey()
    // (then every access tries again).
    std::shared_ptr<ItemList> Items();
    std::optional<std::vector<std::shared_ptr<BaseModel>>> ConfigItems() override;

    std::string ResourceName() const override = 0;
    std::optional<std::string> RootKey() const override = 0;
    // From an item's document to a new item model.
    virtual ItemConverterFunc ItemConverter() const = 0;
    // Resource name to document; the cache-or-resource loader by default.
    virtual DeserializeFunction DeserializeFunc() const;
    // (path, document) to success; the file saver by default. No operation here calls it.
    virtual SerializeFunction SerializeFunc() const;

    // Drops the document and the items and makes the type forget its instance (the registry keeps
    // this object).
    virtual void Clear();
    // Clear() then Load(): this object reloads, but the next Instance() makes a new one.
    virtual void Refresh();
    // Load() again on this object.
    virtual void Reload();
    virtual void PreLoad() {}
    // PreLoad, document = DeserializeFunc()(ResourceName()), UpdateDoc, LoadItems, PostLoad.
    virtual void Load();
    virtual void PostLoad() {}
    virtual void LoadItems();
    // Appends the item document to the document's array and its model to Items().
    virtual void Add(Document item);
    // Removes the item (found by identity) from Items() and its element from the document's array.
    virtual void Remove(const ItemPtr& item);
    // Catalogue changes are not written anywhere.
    using BaseModel::Save;
    virtual void Save() {}

    Document GetRaw() const override { return BaseModel::GetRaw(); }

protected:
    BaseConfig() = default;
    explicit BaseConfig(Document document) : BaseModel(std::move(document)) {}

    // A converter that builds U from the element document with U's constructor.
    static ItemConverterFunc ConstructItems() {
        return [](const Document& document) { return std::make_shared<U>(document); };
    }

    // Per catalogue type.
    static inline AtomicShared<T> _Instance{};
    static inline std::recursive_mutex _padLock_{};
    // Per instance; null until loaded.
    AtomicShared<ItemList> _Items{};

private:
    static inline std::atomic<const T*> _Registered{nullptr};
};

// ---- implementation ----------------------------------------------------------------------------

template <typename T, typename U>
std::shared_ptr<T> BaseConfig<T, U>::Instance() {
    std::shared_ptr<T> instance = _Instance.load();
    if (!instance) {
        // Recursive: a Load() that reaches Instance() or Items() again must not deadlock; it gets
        // the partly loaded object.
        std::lock_guard lock(_padLock_);
        instance = _Instance.load();
        if (!instance) {
            instance = std::make_shared<T>();
            _Instance.store(instance);
            instance->Load();
        }
    }
    instance = _Instance.load();
    if (instance && _Registered.load() != instance.get()) {
        BaseConfigManager::AddConfiguration(instance);
        _Registered.store(instance.get());
    }
    return instance;
}

template <typename T, typename U>
std::shared_ptr<typename BaseConfig<T, U>::ItemList> BaseConfig<T, U>::Items() {
    std::shared_ptr<ItemList> items = _Items.load();
    if (!items) {
        std::lock_guard lock(_padLock_);
        if (!_Items.load()) {
            LoadItems();
        }
        items = _Items.load();
    }
    return items;
}

template <typename T, typename U>
std::optional<std::vector<std::shared_ptr<BaseModel>>> BaseConfig<T, U>::ConfigItems() {
    std::shared_ptr<ItemList> items = Items();
    if (!items) {
        return std::nullopt;
    }
    return std::vector<std::shared_ptr<BaseModel>>(items->begin(), items->end());
}

template <typename T, typename U>
typename BaseConfig<T, U>::DeserializeFunction BaseConfig<T, U>::DeserializeFunc() const {
    return [](std::string_view name) { return Orlo::Util::DeSerializeJsonDocFromCacheOrResource(name); };
}

template <typename T, typename U>
typename BaseConfig<T, U>::SerializeFunction BaseConfig<T, U>::SerializeFunc() const {
    return [](const std::filesystem::path& path, const Document& document) {
        return Orlo::Util::SerializeJsonDocToFile(path, document);
    };
}

template <typename T, typename U>
void BaseConfig<T, U>::Clear() {
    UpdateDoc(Document());
    _Items.store(nullptr);
    _Instance.store(nullptr);
}

template <typename T, typename U>
void BaseConfig<T, U>::Refresh() {
    Clear();
    Load();
}

template <typename T, typename U>
void BaseConfig<T, U>::Reload() {
    Load();
}

template <typename T, typename U>
void BaseConfig<T, U>::Load() {
    PreLoad();
    Document document;
    try {
        DeserializeFunction deserialize = DeserializeFunc();
        if (deserialize) {
            document = deserialize(ResourceName());
        }
    } catch (const std::exception& e) {
        // The catalogue has no way to recover; it goes on with no items (see LoadItems).
        Platform::Log::Error("catalogue {}: {}", ResourceName(), e.what());
        document = Document();
    }
    UpdateDoc(document);
    LoadItems();
    PostLoad();
}

template <typename T, typename U>
void BaseConfig<T, U>::LoadItems() {
    if (!HasDocument()) {
        // Every caller of Items() expects a list: an unreadable resource gives an empty one.
        Platform::Log::Error("catalogue {}: resource missing or not a JSON object; it has no items",
                             ResourceName());
        _Items.store(std::make_shared<ItemList>());
        return;
    }
    const std::optional<std::string> rootKey = RootKey();
    if (!rootKey) {
        _Items.store(nullptr);
        return;
    }
    std::optional<ItemList> list = GetModelListFromArray<Document>(*rootKey, ItemConverter());
    _Items.store(list ? std::make_shared<ItemList>(std::move(*list)) : nullptr);
}

template <typename T, typename U>
void BaseConfig<T, U>::Add(Document item) {
    if (!_Items.load()) {
        LoadItems();
    }
    std::shared_ptr<ItemList> items = _Items.load();
    const std::optional<std::string> rootKey = RootKey();
    if (!items || !rootKey) {
        return;
    }
    Value array = GetList(*rootKey);
    ItemConverterFunc convert = ItemConverter();
    if (array.IsNull() || !convert) {
        return;
    }
    array.Push(item);
    items->push_back(convert(item));
}

template <typename T, typename U>
void BaseConfig<T, U>::Remove(const ItemPtr& item) {
    if (!_Items.load()) {
        LoadItems();
    }
    std::shared_ptr<ItemList> items = _Items.load();
    const std::optional<std::string> rootKey = RootKey();
    if (!items || !rootKey) {
        return;
    }
    Value array = GetList(*rootKey);
    if (array.IsNull() || !item) {
        return;
    }
    std::size_t position = 0;
    while (position < items->size() && (*items)[position] != item) {
        ++position;
    }
    if (position == items->size()) {
        return;
    }
    // The item wraps its own element of the array, so find that element; positions only agree
    // when every element is an object.
    std::size_t element = position;
    const Document own = item->GetRaw();
    for (std::size_t i = 0; i < array.Size(); ++i) {
        if (array.At(i).SameAs(own) && own.IsObject()) {
            element = i;
            break;
        }
    }
    if (element < array.Size()) {
        array.RemoveAt(element);
    }
    items->erase(items->begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace Orlo::Core
