#pragma once
// A data object of a contract: an instance of a data type (ClassInfo) with one value field per
// member, in wire order (inherited members first), and a presence flag for each optional member.
//
// Rules:
// - A new object has every value zero, empty or absent and every presence flag false.
// - Reading returns the value field.
// - Writing an optional member stores the value and then sets its presence flag; no accessor clears
//   a presence flag once set. Writing a required member stores the value only.
// - A string is copied. An array is stored by reference and shared with the writer. An object
//   (data type, TXSDecimal or TXSDateTime) passes into the holder's ownership; the object held
//   before is not released by the write but handed back to the writer as the return value.
// - The storage test (isStored) answers the presence flag of an optional member and true for a
//   required one; the XML writer asks it before writing a member.
// - Destruction releases, in this order: for each member that is an array of a data type, in member
//   order, each item object (its slot set absent) and then the array is emptied; for each member
//   holding an object, in member order, the object (the field set absent); then the rest.
//   Presence flags are left as they were.
//
// Using a member name the type does not have, a value of another kind, an integer out of the
// member's range, an enumeration ordinal out of range or an object of another class throws
// SoapError.

#include "platform/soap/AnyValue.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/RemotableArray.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarno::soap {

class TRemotable
{
public:
    explicit TRemotable(const ClassInfo& type);
    ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;

    const ClassInfo& type() const { return *m_type; }
    std::size_t slotCount() const { return m_values.size(); }
    std::size_t slotOf(std::string_view member) const;
    const MemberInfo& memberAt(std::size_t slot) const { return m_type->slot(slot); }

    bool isStored(std::string_view member) const { return isStored(slotOf(member)); }
    bool isStored(std::size_t slot) const;
    // True when an object, decimal, date-time or array member holds nothing.
    bool isAbsent(std::size_t slot) const;

    const std::string& getString(std::string_view member) const;
    std::int64_t getInteger(std::string_view member) const;
    int getEnum(std::string_view member) const;
    bool getBoolean(std::string_view member) const;
    double getDouble(std::string_view member) const;
    const TXSDecimal* getDecimal(std::string_view member) const;
    const TXSDateTime* getDateTime(std::string_view member) const;
    const TRemotable* getObject(std::string_view member) const;
    TRemotable* getObject(std::string_view member);
    std::shared_ptr<RemotableArray> getArray(std::string_view member) const;
    const AnyValue& getAnyType(std::string_view member) const;
    const std::string& getXml(std::string_view member) const;

    void setString(std::string_view member, std::string value);
    void setInteger(std::string_view member, std::int64_t value);
    void setEnum(std::string_view member, int ordinal);
    void setBoolean(std::string_view member, bool value);
    void setDouble(std::string_view member, double value);
    std::unique_ptr<TXSDecimal> setDecimal(std::string_view member, std::unique_ptr<TXSDecimal> value);
    std::unique_ptr<TXSDateTime> setDateTime(std::string_view member, std::unique_ptr<TXSDateTime> value);
    std::unique_ptr<TRemotable> setObject(std::string_view member, std::unique_ptr<TRemotable> value);
    void setArray(std::string_view member, std::shared_ptr<RemotableArray> value);
    void setAnyType(std::string_view member, AnyValue value);
    void setXml(std::string_view member, std::string document);

    // Slot-based access for the XML writer and other generic readers.
    const std::string& stringAt(std::size_t slot) const;
    std::int64_t integerAt(std::size_t slot) const;
    bool booleanAt(std::size_t slot) const;
    double doubleAt(std::size_t slot) const;
    const TXSDecimal* decimalAt(std::size_t slot) const;
    const TXSDateTime* dateTimeAt(std::size_t slot) const;
    const TRemotable* objectAt(std::size_t slot) const;
    const RemotableArray* arrayAt(std::size_t slot) const;
    const AnyValue& anyTypeAt(std::size_t slot) const;

    // Objects alive in this process, and an optional hook told of each object as its destruction
    // begins; both let a caller see that a holder released what it owned, and in which order.
    static std::size_t liveCount();
    using ReleaseObserver = void (*)(const TRemotable&);
    static void setReleaseObserver(ReleaseObserver observer);

private:
    using Value = std::variant<std::string, std::int64_t, bool, double, std::unique_ptr<TXSDecimal>,
                               std::unique_ptr<TXSDateTime>, std::unique_ptr<TRemotable>,
                               std::shared_ptr<RemotableArray>, AnyValue>;
    std::size_t slotFor(std::string_view member, ValueKind kind) const;
    std::size_t slotForInteger(std::string_view member) const;
    void markWritten(std::size_t slot);
    void releaseObjectArrays();
    void releaseObjects();

    const ClassInfo* m_type;
    std::vector<Value> m_values;
    std::vector<bool> m_specified;
};

} // namespace zarno::soap
