/*
 * Keeps every item in one variant vector and checks each append against the array's ArrayInfo
 * before storing, so the stored alternative follows the item kind. Enumeration items are stored as
 * 64-bit ordinals alongside plain integers. Reads go through itemAt, which checks the index, then
 * take the alternative the reader asks for.
 */
#include "platform/soap/RemotableArray.h"

#include "platform/soap/ClassInfo.h"
#include "platform/soap/EnumInfo.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TRemotable.h"

namespace zarno::soap {

RemotableArray::RemotableArray(const ArrayInfo& type) : m_type(&type) {}

RemotableArray::~RemotableArray() = default;

void RemotableArray::requireKind(ValueKind kind) const
{
    const ValueKind itemKind = m_type->itemKind;
    // Integral kinds may stand for each other, but an enumeration matches only an enumeration.
    // appendInteger asks for Long, so short or unsignedByte items accept it, but enumeration items
    // do not.
    const bool integral = isIntegralKind(kind) && isIntegralKind(itemKind) &&
                          (kind == ValueKind::Enumeration) == (itemKind == ValueKind::Enumeration);
    if (itemKind != kind && !integral)
        throw SoapError(std::string(m_type->module) + "." + m_type->name + ": items are not of that type");
}

const RemotableArray::Item& RemotableArray::itemAt(std::size_t index) const
{
    if (index >= m_items.size())
        throw SoapError(std::string(m_type->name) + ": item " + std::to_string(index) + " out of range");
    return m_items[index];
}

void RemotableArray::appendString(std::string value)
{
    requireKind(ValueKind::String);
    m_items.emplace_back(std::move(value));
}

void RemotableArray::appendInteger(std::int64_t value)
{
    requireKind(ValueKind::Long);
    // The kind test lets any integral item kind through, so the value is also held to that kind's
    // range before storing.
    if (!fitsIntegralKind(m_type->itemKind, value))
        throw SoapError(std::string(m_type->name) + ": " + std::to_string(value) +
                        " is out of the items' range");
    m_items.emplace_back(value);
}

void RemotableArray::appendEnum(int ordinal)
{
    requireKind(ValueKind::Enumeration);
    // Valid ordinals run from 0 to valueCount - 1, so an enumeration of 3 values takes 0, 1 or 2.
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= m_type->itemEnum->valueCount)
        throw SoapError(std::string(m_type->name) + ": ordinal out of range");
    // Stored as a 64-bit integer, so integerAt reads an enumeration item back as its ordinal.
    m_items.emplace_back(std::int64_t(ordinal));
}

void RemotableArray::appendBoolean(bool value)
{
    requireKind(ValueKind::Boolean);
    m_items.emplace_back(value);
}

void RemotableArray::appendDouble(double value)
{
    requireKind(ValueKind::Double);
    m_items.emplace_back(value);
}

void RemotableArray::appendDecimal(std::unique_ptr<TXSDecimal> value)
{
    requireKind(ValueKind::Decimal);
    m_items.emplace_back(std::move(value));
}

void RemotableArray::appendDateTime(std::unique_ptr<TXSDateTime> value)
{
    requireKind(ValueKind::DateTime);
    m_items.emplace_back(std::move(value));
}

void RemotableArray::appendObject(std::unique_ptr<TRemotable> value)
{
    requireKind(ValueKind::Object);
    // An absent (null) item skips the class test, and isA also accepts objects of classes derived
    // from the item class.
    if (value && !value->type().isA(*m_type->itemClass))
        throw SoapError(std::string(m_type->name) + ": items are of class " + m_type->itemClass->name);
    m_items.emplace_back(std::move(value));
}

void RemotableArray::appendAnyType(AnyValue value)
{
    requireKind(ValueKind::AnyType);
    m_items.emplace_back(std::move(value));
}

const std::string& RemotableArray::stringAt(std::size_t index) const
{
    return std::get<std::string>(itemAt(index));
}

std::int64_t RemotableArray::integerAt(std::size_t index) const
{
    return std::get<std::int64_t>(itemAt(index));
}

bool RemotableArray::booleanAt(std::size_t index) const
{
    return std::get<bool>(itemAt(index));
}

double RemotableArray::doubleAt(std::size_t index) const
{
    return std::get<double>(itemAt(index));
}

const TXSDecimal* RemotableArray::decimalAt(std::size_t index) const
{
    // The array keeps ownership; the pointer holds until releaseItems runs or the array is
    // destroyed.
    return std::get<std::unique_ptr<TXSDecimal>>(itemAt(index)).get();
}

const TXSDateTime* RemotableArray::dateTimeAt(std::size_t index) const
{
    return std::get<std::unique_ptr<TXSDateTime>>(itemAt(index)).get();
}

const TRemotable* RemotableArray::objectAt(std::size_t index) const
{
    return std::get<std::unique_ptr<TRemotable>>(itemAt(index)).get();
}

TRemotable* RemotableArray::objectAt(std::size_t index)
{
    return std::get<std::unique_ptr<TRemotable>>(itemAt(index)).get();
}

const AnyValue& RemotableArray::anyTypeAt(std::size_t index) const
{
    return std::get<AnyValue>(itemAt(index));
}

void RemotableArray::releaseItems()
{
    for (Item& item : m_items) {
        // Object items are destroyed in index order before the vector is cleared. Afterwards every
        // shared reference to the array sees size 0.
        if (auto* object = std::get_if<std::unique_ptr<TRemotable>>(&item))
            object->reset();
    }
    m_items.clear();
}

} // namespace zarno::soap
