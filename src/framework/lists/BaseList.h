#pragma once

#include <memory>
#include <utility>

#include "framework/lists/IBaseList.h"

namespace Orlo::Core {

// The model list over an array of documents: its hooks change the array directly.
template <typename T>
class BaseList : public IBaseList<Document, T> {
public:
    using Base = IBaseList<Document, T>;

    BaseList(Platform::Json::Value records, typename Base::RecordToModel recordToModel)
        : Base(std::move(records), std::move(recordToModel)) {}

    // A list over the array; none for a value that is not an array.
    static std::unique_ptr<BaseList> GetListFromArray(const Platform::Json::Value& array,
                                                      typename Base::RecordToModel converter) {
        if (!array.IsArray()) {
            return nullptr;
        }
        return std::make_unique<BaseList>(array, std::move(converter));
    }

protected:
    void _Insert(int index, Document record) override {
        Raw().Insert(static_cast<std::size_t>(index), record);
    }
    void _RemoveAt(int index) override { Raw().RemoveAt(static_cast<std::size_t>(index)); }
    void _Add(Document record) override { Raw().Push(record); }
    // The first element that is this record: the same document, or an equal plain value.
    void _Remove(Document record) override {
        if (!this->_RawRecords.IsArray()) {
            return;
        }
        const auto& elements = this->_RawRecords.Elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const bool same =
                record.IsObject() || record.IsArray() ? elements[i].SameAs(record) : elements[i] == record;
            if (same) {
                this->_RawRecords.RemoveAt(i);
                return;
            }
        }
    }
    void _Clear() override {
        if (this->_RawRecords.IsArray()) {
            this->_RawRecords.Clear();
        }
    }

private:
    // A list made over no array gets one on its first change, so added records are kept.
    Platform::Json::Value& Raw() {
        if (!this->_RawRecords.IsArray()) {
            this->_RawRecords = Platform::Json::Value::Array();
        }
        return this->_RawRecords;
    }
};

}  // namespace Orlo::Core
