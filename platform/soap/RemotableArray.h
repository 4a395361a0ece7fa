#pragma once
// A dynamic array of a contract's array type: items of one built-in kind, enumeration (by ordinal)
// or data type. An array assigned to a member is shared by reference between the writer and the
// holder (std::shared_ptr); object items belong to the array, and the holder's destruction releases
// them through releaseItems(), which leaves every reference to the array looking at an empty array.
//
// Appending an item of another kind than the array's, or an object of another class, throws
// SoapError; so does reading an item as the wrong kind or past the end.

#include "platform/soap/AnyValue.h"
#include "platform/soap/ArrayInfo.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zarno::soap {

class TRemotable;

class RemotableArray
{
public:
    explicit RemotableArray(const ArrayInfo& type);
    ~RemotableArray();
    RemotableArray(const RemotableArray&) = delete;
    RemotableArray& operator=(const RemotableArray&) = delete;

    const ArrayInfo& type() const { return *m_type; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    void appendString(std::string value);
    void appendInteger(std::int64_t value); // int, long, short, unsignedByte items
    void appendEnum(int ordinal);
    void appendBoolean(bool value);
    void appendDouble(double value);
    void appendDecimal(std::unique_ptr<TXSDecimal> value);
    void appendDateTime(std::unique_ptr<TXSDateTime> value);
    void appendObject(std::unique_ptr<TRemotable> value); // nullptr appends an absent item
    void appendAnyType(AnyValue value);

    const std::string& stringAt(std::size_t index) const;
    std::int64_t integerAt(std::size_t index) const;
    bool booleanAt(std::size_t index) const;
    double doubleAt(std::size_t index) const;
    const TXSDecimal* decimalAt(std::size_t index) const;
    const TXSDateTime* dateTimeAt(std::size_t index) const;
    const TRemotable* objectAt(std::size_t index) const;
    TRemotable* objectAt(std::size_t index);
    const AnyValue& anyTypeAt(std::size_t index) const;

    // Releases each object item and sets its slot absent, then empties the array.
    void releaseItems();

private:
    using Item = std::variant<std::string, std::int64_t, bool, double, std::unique_ptr<TXSDecimal>,
                              std::unique_ptr<TXSDateTime>, std::unique_ptr<TRemotable>, AnyValue>;
    void requireKind(ValueKind kind) const;
    const Item& itemAt(std::size_t index) const;

    const ArrayInfo* m_type;
    std::vector<Item> m_items;
};

} // namespace zarno::soap
