/*
 * Implements a data object whose values live in a variant vector indexed by the slots of its
 * ClassInfo. The constructor puts in each slot the alternative that matches the member's kind.
 * Named readers and writers turn a member name into a slot through slotOf, check the kind, and
 * then touch that one variant. Writers also set the presence flag of optional members. Slot
 * readers skip the name lookup for generic readers. A process-wide counter and an optional
 * observer follow every object from construction to destruction.
 */
#include "platform/soap/TRemotable.h"

#include "platform/soap/EnumInfo.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/SoapFlag.h"

#include <utility>

namespace zarno::soap {

namespace {

// Raised as the constructor's last step and lowered in the destructor, so an object whose
// constructor throws is never counted.
std::size_t g_liveCount = 0;
// Null means no observer. One observer is shared by every object in the process.
TRemotable::ReleaseObserver g_releaseObserver = nullptr;

// Builds the "module.Type.member" prefix used by every SoapError thrown below.
std::string describe(const ClassInfo& type, std::string_view member)
{
    return std::string(type.module) + "." + type.name + "." + std::string(member);
}

} // namespace

// Slot i of m_values always holds the alternative chosen here for memberAt(i).kind; std::get in
// every accessor relies on this, and no writer changes the alternative.
TRemotable::TRemotable(const ClassInfo& type) : m_type(&type)
{
    const std::size_t count = type.slotCount();
    m_values.reserve(count);
    // Every presence flag starts false, including those of required members, which never read it.
    m_specified.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        switch (type.slot(i).kind) {
        case ValueKind::String:
        case ValueKind::XmlDocument:
            // XML documents are kept as plain text, in the same std::string alternative as
            // strings.
            m_values.emplace_back(std::in_place_type<std::string>);
            break;
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte:
        case ValueKind::Enumeration:
            // All integral kinds share one int64_t alternative, and so do enumerations, which
            // store their ordinal; the narrower ranges are enforced only by setInteger and
            // setEnum.
            m_values.emplace_back(std::in_place_type<std::int64_t>, 0);
            break;
        case ValueKind::Boolean:
            m_values.emplace_back(std::in_place_type<bool>, false);
            break;
        case ValueKind::Double:
            m_values.emplace_back(std::in_place_type<double>, 0.0);
            break;
        case ValueKind::Decimal:
            // A null pointer is the "absent" state that isAbsent reports.
            m_values.emplace_back(std::in_place_type<std::unique_ptr<TXSDecimal>>);
            break;
        case ValueKind::DateTime:
            m_values.emplace_back(std::in_place_type<std::unique_ptr<TXSDateTime>>);
            break;
        case ValueKind::Object:
            m_values.emplace_back(std::in_place_type<std::unique_ptr<TRemotable>>);
            break;
        case ValueKind::Array:
            m_values.emplace_back(std::in_place_type<std::shared_ptr<RemotableArray>>);
            break;
        case ValueKind::AnyType:
            m_values.emplace_back(std::in_place_type<AnyValue>);
            break;
        }
    }
    ++g_liveCount;
}

TRemotable::~TRemotable()
{
    // The observer runs first, while every member is still held, so it can inspect the whole
    // object.
    if (g_releaseObserver)
        g_releaseObserver(*this);
    // Arrays of objects are released before the directly held objects. Strings and other values go
    // last, with the vector itself.
    releaseObjectArrays();
    releaseObjects();
    --g_liveCount;
}

void TRemotable::releaseObjectArrays()
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const MemberInfo& member = memberAt(i);
        // The short-circuit dereferences arrayType only for Array members. Arrays of non-object
        // items are not touched here.
        if (member.kind != ValueKind::Array || member.arrayType->itemKind != ValueKind::Object)
            continue;
        // A null array member is skipped.
        if (auto& array = std::get<std::shared_ptr<RemotableArray>>(m_values[i]))
            array->releaseItems();
    }
}

void TRemotable::releaseObjects()
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        switch (memberAt(i).kind) {
        case ValueKind::Decimal:
            // Only the three uniquely owned kinds are reset, in member order. Presence flags stay
            // as they were.
            std::get<std::unique_ptr<TXSDecimal>>(m_values[i]).reset();
            break;
        case ValueKind::DateTime:
            std::get<std::unique_ptr<TXSDateTime>>(m_values[i]).reset();
            break;
        case ValueKind::Object:
            std::get<std::unique_ptr<TRemotable>>(m_values[i]).reset();
            break;
        default:
            break;
        }
    }
}

std::size_t TRemotable::liveCount()
{
    return g_liveCount;
}

void TRemotable::setReleaseObserver(ReleaseObserver observer)
{
    g_releaseObserver = observer;
}

std::size_t TRemotable::slotOf(std::string_view member) const
{
    // A negative slot from findSlot means the type has no member of that name.
    const int slot = m_type->findSlot(member);
    if (slot < 0)
        throw SoapError(describe(*m_type, member) + ": no such member");
    return static_cast<std::size_t>(slot);
}

std::size_t TRemotable::slotFor(std::string_view member, ValueKind kind) const
{
    const std::size_t slot = slotOf(member);
    // When xsTypeName has no text for the kind, the message names the object/array/enumeration
    // group instead.
    if (memberAt(slot).kind != kind)
        throw SoapError(describe(*m_type, member) + ": the member is not of type " +
                        (xsTypeName(kind)[0] ? xsTypeName(kind) : "object/array/enumeration"));
    return slot;
}

std::size_t TRemotable::slotForInteger(std::string_view member) const
{
    const std::size_t slot = slotOf(member);
    const ValueKind kind = memberAt(slot).kind;
    // Enumerations are integral in storage but are refused here. That way getInteger and
    // setInteger cannot bypass the ordinal check in setEnum.
    if (!isIntegralKind(kind) || kind == ValueKind::Enumeration)
        throw SoapError(describe(*m_type, member) + ": the member is not an integer");
    return slot;
}

void TRemotable::markWritten(std::size_t slot)
{
    // Only optional members keep a flag. Nothing ever sets it back to false.
    if (memberAt(slot).flags & Optional)
        m_specified[slot] = true;
}

bool TRemotable::isStored(std::size_t slot) const
{
    // at() throws std::out_of_range for a slot past the end instead of reading outside the vector.
    return (memberAt(slot).flags & Optional) ? bool(m_specified.at(slot)) : true;
}

bool TRemotable::isAbsent(std::size_t slot) const
{
    // Only the pointer alternatives can be absent, when null. An empty string, a zero number or an
    // AnyValue always counts as present.
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::unique_ptr<TXSDecimal>> ||
                          std::is_same_v<T, std::unique_ptr<TXSDateTime>> ||
                          std::is_same_v<T, std::unique_ptr<TRemotable>> ||
                          std::is_same_v<T, std::shared_ptr<RemotableArray>>)
                return v == nullptr;
            else
                return false;
        },
        m_values.at(slot));
}

// Readers

const std::string& TRemotable::getString(std::string_view member) const
{
    // slotFor throws SoapError before std::get runs, so std::get always finds the alternative the
    // constructor chose.
    return std::get<std::string>(m_values[slotFor(member, ValueKind::String)]);
}

std::int64_t TRemotable::getInteger(std::string_view member) const
{
    return std::get<std::int64_t>(m_values[slotForInteger(member)]);
}

int TRemotable::getEnum(std::string_view member) const
{
    // Narrowing to int keeps the value, because setEnum stores only ordinals in [0, valueCount).
    return static_cast<int>(std::get<std::int64_t>(m_values[slotFor(member, ValueKind::Enumeration)]));
}

bool TRemotable::getBoolean(std::string_view member) const
{
    return std::get<bool>(m_values[slotFor(member, ValueKind::Boolean)]);
}

double TRemotable::getDouble(std::string_view member) const
{
    return std::get<double>(m_values[slotFor(member, ValueKind::Double)]);
}

const TXSDecimal* TRemotable::getDecimal(std::string_view member) const
{
    // The pointer stays owned by this object. It is null when absent and valid until the member is
    // replaced or the object is destroyed.
    return std::get<std::unique_ptr<TXSDecimal>>(m_values[slotFor(member, ValueKind::Decimal)]).get();
}

const TXSDateTime* TRemotable::getDateTime(std::string_view member) const
{
    return std::get<std::unique_ptr<TXSDateTime>>(m_values[slotFor(member, ValueKind::DateTime)]).get();
}

const TRemotable* TRemotable::getObject(std::string_view member) const
{
    return std::get<std::unique_ptr<TRemotable>>(m_values[slotFor(member, ValueKind::Object)]).get();
}

TRemotable* TRemotable::getObject(std::string_view member)
{
    return std::get<std::unique_ptr<TRemotable>>(m_values[slotFor(member, ValueKind::Object)]).get();
}

std::shared_ptr<RemotableArray> TRemotable::getArray(std::string_view member) const
{
    // Returns a copy of the shared_ptr, so the caller shares ownership of the array.
    return std::get<std::shared_ptr<RemotableArray>>(m_values[slotFor(member, ValueKind::Array)]);
}

const AnyValue& TRemotable::getAnyType(std::string_view member) const
{
    return std::get<AnyValue>(m_values[slotFor(member, ValueKind::AnyType)]);
}

const std::string& TRemotable::getXml(std::string_view member) const
{
    return std::get<std::string>(m_values[slotFor(member, ValueKind::XmlDocument)]);
}

// Writers

void TRemotable::setString(std::string_view member, std::string value)
{
    const std::size_t slot = slotFor(member, ValueKind::String);
    m_values[slot] = std::move(value);
    markWritten(slot);
}

void TRemotable::setInteger(std::string_view member, std::int64_t value)
{
    const std::size_t slot = slotForInteger(member);
    // On failure nothing is stored and the presence flag is left unchanged.
    if (!fitsIntegralKind(memberAt(slot).kind, value))
        throw SoapError(describe(*m_type, member) + ": " + std::to_string(value) +
                        " is out of the member's range");
    m_values[slot] = value;
    markWritten(slot);
}

void TRemotable::setEnum(std::string_view member, int ordinal)
{
    const std::size_t slot = slotFor(member, ValueKind::Enumeration);
    const EnumInfo& enumeration = *memberAt(slot).enumType;
    // With valueCount 3, only ordinals 0, 1 and 2 pass, and -1 or 3 throws.
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= enumeration.valueCount)
        throw SoapError(describe(*m_type, member) + ": ordinal " + std::to_string(ordinal) +
                        " is not a value of " + enumeration.name);
    m_values[slot] = std::int64_t(ordinal);
    markWritten(slot);
}

void TRemotable::setBoolean(std::string_view member, bool value)
{
    const std::size_t slot = slotFor(member, ValueKind::Boolean);
    m_values[slot] = value;
    markWritten(slot);
}

void TRemotable::setDouble(std::string_view member, double value)
{
    const std::size_t slot = slotFor(member, ValueKind::Double);
    m_values[slot] = value;
    markWritten(slot);
}

std::unique_ptr<TXSDecimal> TRemotable::setDecimal(std::string_view member, std::unique_ptr<TXSDecimal> value)
{
    const std::size_t slot = slotFor(member, ValueKind::Decimal);
    // The previous decimal goes back to the caller. Passing null leaves the member absent but
    // still sets its presence flag.
    auto previous = std::exchange(std::get<std::unique_ptr<TXSDecimal>>(m_values[slot]), std::move(value));
    markWritten(slot);
    return previous;
}

std::unique_ptr<TXSDateTime> TRemotable::setDateTime(std::string_view member,
                                                     std::unique_ptr<TXSDateTime> value)
{
    const std::size_t slot = slotFor(member, ValueKind::DateTime);
    auto previous = std::exchange(std::get<std::unique_ptr<TXSDateTime>>(m_values[slot]), std::move(value));
    markWritten(slot);
    return previous;
}

std::unique_ptr<TRemotable> TRemotable::setObject(std::string_view member, std::unique_ptr<TRemotable> value)
{
    const std::size_t slot = slotFor(member, ValueKind::Object);
    const ClassInfo& expected = *memberAt(slot).classType;
    // A null object skips the class check and just empties the member.
    if (value && !value->type().isA(expected))
        throw SoapError(describe(*m_type, member) + ": expects " + expected.module + "." + expected.name +
                        ", got " + value->type().module + "." + value->type().name);
    auto previous = std::exchange(std::get<std::unique_ptr<TRemotable>>(m_values[slot]), std::move(value));
    markWritten(slot);
    return previous;
}

void TRemotable::setArray(std::string_view member, std::shared_ptr<RemotableArray> value)
{
    const std::size_t slot = slotFor(member, ValueKind::Array);
    // Array types are matched by ArrayInfo address, not by name.
    if (value && &value->type() != memberAt(slot).arrayType)
        throw SoapError(describe(*m_type, member) + ": expects an array of type " +
                        memberAt(slot).arrayType->name);
    // The previous array is dropped here and freed only when its last holder lets it go.
    m_values[slot] = std::move(value);
    markWritten(slot);
}

void TRemotable::setAnyType(std::string_view member, AnyValue value)
{
    const std::size_t slot = slotFor(member, ValueKind::AnyType);
    m_values[slot] = std::move(value);
    markWritten(slot);
}

void TRemotable::setXml(std::string_view member, std::string document)
{
    const std::size_t slot = slotFor(member, ValueKind::XmlDocument);
    m_values[slot] = std::move(document);
    markWritten(slot);
}

// Slot readers

const std::string& TRemotable::stringAt(std::size_t slot) const
{
    // Slot readers do no name lookup or kind check. A bad slot throws std::out_of_range and a
    // wrong kind throws std::bad_variant_access. stringAt also serves XML members, and integerAt
    // also serves enumeration ordinals.
    return std::get<std::string>(m_values.at(slot));
}

std::int64_t TRemotable::integerAt(std::size_t slot) const
{
    return std::get<std::int64_t>(m_values.at(slot));
}

bool TRemotable::booleanAt(std::size_t slot) const
{
    return std::get<bool>(m_values.at(slot));
}

double TRemotable::doubleAt(std::size_t slot) const
{
    return std::get<double>(m_values.at(slot));
}

const TXSDecimal* TRemotable::decimalAt(std::size_t slot) const
{
    return std::get<std::unique_ptr<TXSDecimal>>(m_values.at(slot)).get();
}

const TXSDateTime* TRemotable::dateTimeAt(std::size_t slot) const
{
    return std::get<std::unique_ptr<TXSDateTime>>(m_values.at(slot)).get();
}

const TRemotable* TRemotable::objectAt(std::size_t slot) const
{
    return std::get<std::unique_ptr<TRemotable>>(m_values.at(slot)).get();
}

const RemotableArray* TRemotable::arrayAt(std::size_t slot) const
{
    return std::get<std::shared_ptr<RemotableArray>>(m_values.at(slot)).get();
}

const AnyValue& TRemotable::anyTypeAt(std::size_t slot) const
{
    return std::get<AnyValue>(m_values.at(slot));
}

} // namespace zarno::soap
