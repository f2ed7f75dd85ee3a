#pragma once

#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/BaseModel.h"
#include "framework/lists/ModelIdentity.h"
#include "framework/util/UtilErrors.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

// A read-write list of models over a JSON array of records (the array is held, not copied).
// Every change to the list is repeated on the array through the raw hooks, so the array stays
// the list's storage: Add, Insert, RemoveAt, Remove and Clear change both; the indexer's set
// replaces the model only.
//
// TRecord is the kind of array element a model is made from: Document (objects), bool,
// std::int64_t, double or std::string. Elements of other kinds are not models; positions given
// to the raw hooks are positions in the array, counted over all of its elements, so a list over
// [{}, 3, {}] removing its second model removes the array's third element, not the 3.
template <typename TRecord, typename TModel>
class IBaseList {
public:
    using RecordToModel = std::function<TModel(const TRecord&)>;
    using ModelToRecord = std::function<TRecord(const TModel&)>;
    using iterator = typename std::vector<TModel>::const_iterator;

    // Without a model-to-record converter the model's own document is its record.
    IBaseList(Platform::Json::Value rawRecords, RecordToModel recordToModel, ModelToRecord modelToRecord = {})
        : _RawRecords(std::move(rawRecords)),
          _Conveter_RecordToModel(std::move(recordToModel)),
          _Conveter_ModelToRecord(modelToRecord ? std::move(modelToRecord) : DefaultModelToRecord()) {
        ReLoadModels();
    }
    virtual ~IBaseList() = default;
    IBaseList(const IBaseList&) = delete;
    IBaseList& operator=(const IBaseList&) = delete;

    virtual const TModel& Get(int index) const { return _Records.at(CheckedIndex(index, false)); }
    const TModel& operator[](int index) const { return Get(index); }
    // Replaces the model only: the array keeps the old record.
    virtual void Set(int index, TModel model) { _Records.at(CheckedIndex(index, false)) = std::move(model); }

    virtual int IndexOf(const TModel& model) const {
        for (std::size_t i = 0; i < _Records.size(); ++i) {
            if (ListDetail::SameModel(_Records[i], model)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    virtual void Insert(int index, TModel model) {
        const std::size_t at = CheckedIndex(index, true);
        const std::size_t rawAt = RawPosition(at);
        _Records.insert(_Records.begin() + static_cast<std::ptrdiff_t>(at), model);
        if (_Conveter_ModelToRecord) {
            _Insert(static_cast<int>(rawAt), _Conveter_ModelToRecord(model));
        }
    }

    virtual void RemoveAt(int index) {
        const std::size_t at = CheckedIndex(index, false);
        const std::size_t rawAt = RawPosition(at);
        _Records.erase(_Records.begin() + static_cast<std::ptrdiff_t>(at));
        if (_Conveter_ModelToRecord) {
            _RemoveAt(static_cast<int>(rawAt));
        }
    }

    virtual int Count() const { return static_cast<int>(_Records.size()); }
    virtual bool IsReadOnly() const { return false; }

    virtual void Add(TModel model) {
        _Records.push_back(model);
        if (_Conveter_ModelToRecord) {
            _Add(_Conveter_ModelToRecord(model));
        }
    }

    virtual void Clear() {
        _Records.clear();
        _Clear();
    }

    virtual bool Contains(const TModel& model) const { return IndexOf(model) >= 0; }

    // Copies the models into `array` from `arrayIndex` on. A missing array raises
    // ArgumentNullError, a negative index ArgumentOutOfRangeError, and models that do not fit
    // between the index and the array's end ArgumentError; nothing is copied then.
    virtual void CopyTo(std::span<TModel> array, int arrayIndex) const {
        if (arrayIndex < 0) {
            throw Util::ArgumentOutOfRangeError("arrayIndex");
        }
        if (static_cast<std::size_t>(arrayIndex) > array.size() ||
            _Records.size() > array.size() - static_cast<std::size_t>(arrayIndex)) {
            throw Util::ArgumentError("Index is greater than or equal to array length");
        }
        std::copy(_Records.begin(), _Records.end(), array.begin() + arrayIndex);
    }
    void CopyTo(std::vector<TModel>* array, int arrayIndex) const {
        if (array == nullptr) {
            throw Util::ArgumentNullError(Util::MissingArgumentMessage("array"));
        }
        CopyTo(std::span<TModel>(*array), arrayIndex);
    }

    // Removes the model's record from the array, then the model; whether the model was listed.
    virtual bool Remove(const TModel& model) {
        if (_Conveter_ModelToRecord) {
            _Remove(_Conveter_ModelToRecord(model));
        }
        const int index = IndexOf(model);
        if (index < 0) {
            return false;
        }
        _Records.erase(_Records.begin() + index);
        return true;
    }

    // The models in order (GetEnumerator). Changing the list while walking it ends the walk's
    // validity, as with any vector.
    virtual iterator begin() const { return _Records.begin(); }
    virtual iterator end() const { return _Records.end(); }

    virtual Platform::Json::Value GetRaw() const { return _RawRecords; }

    // The array's elements that are records (of kind TRecord), in order.
    std::vector<TRecord> GetRawEnumerator() const {
        std::vector<TRecord> out;
        if (_RawRecords.IsArray()) {
            for (const auto& element : _RawRecords.Elements()) {
                if (detail::IsOfKind<TRecord>(element)) {
                    out.push_back(detail::As<TRecord>(element));
                }
            }
        }
        return out;
    }

    // Rebuilds the models from the array (none for a missing array or converter).
    void ReLoadModels() {
        auto models = GetModelListFromArray(_RawRecords, _Conveter_RecordToModel);
        _Records = models ? std::move(*models) : std::vector<TModel>{};
    }

    template <typename F>
    auto ConvertAll(F&& converter) const {
        std::vector<std::remove_cvref_t<std::invoke_result_t<F&, const TModel&>>> out;
        out.reserve(_Records.size());
        for (const auto& model : _Records) {
            out.push_back(converter(model));
        }
        return out;
    }

    // The converter's models of the array's records; an empty reference for a missing array
    // (or a value that is not one) or a missing converter.
    static std::optional<std::vector<TModel>> GetModelListFromArray(const Platform::Json::Value& array,
                                                                    const RecordToModel& converter) {
        if (!array.IsArray() || !converter) {
            return std::nullopt;
        }
        std::vector<TModel> out;
        out.reserve(array.Size());
        for (const auto& element : array.Elements()) {
            if (detail::IsOfKind<TRecord>(element)) {
                out.push_back(converter(detail::As<TRecord>(element)));
            }
        }
        return out;
    }

protected:
    virtual void _Insert(int index, TRecord record) = 0;
    virtual void _RemoveAt(int index) = 0;
    virtual void _Add(TRecord record) = 0;
    virtual void _Remove(TRecord record) = 0;
    virtual void _Clear() = 0;

    Platform::Json::Value _RawRecords;
    std::vector<TModel> _Records;
    RecordToModel _Conveter_RecordToModel;
    ModelToRecord _Conveter_ModelToRecord;

private:
    static ModelToRecord DefaultModelToRecord() {
        if constexpr (ListDetail::HasDocument<TModel> && std::is_same_v<TRecord, Document>) {
            return [](const TModel& model) { return model.GetRaw(); };
        } else {
            return {};
        }
    }

    std::size_t CheckedIndex(int index, bool allowEnd) const {
        const std::size_t limit = _Records.size() + (allowEnd ? 1 : 0);
        if (index < 0 || static_cast<std::size_t>(index) >= limit) {
            throw Util::ArgumentOutOfRangeError("index");
        }
        return static_cast<std::size_t>(index);
    }

    // Where the model at `modelIndex` keeps its record in the array (the array's end for the
    // position after the last model).
    std::size_t RawPosition(std::size_t modelIndex) const {
        if (!_RawRecords.IsArray()) {
            return modelIndex;
        }
        std::size_t seen = 0;
        const auto& elements = _RawRecords.Elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (detail::IsOfKind<TRecord>(elements[i])) {
                if (seen == modelIndex) {
                    return i;
                }
                ++seen;
            }
        }
        return elements.size();
    }
};

}  // namespace Orlo::Core
