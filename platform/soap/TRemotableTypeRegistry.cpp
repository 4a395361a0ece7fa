/*
 * Keeps every registration call in a vector, in call order, and indexes it three ways. By type
 * address, the first call for each type gives its XML identity. By module plus name, the first
 * type with that key is the one returned. By class plus member, the first call gives the item-name
 * text. recordType is the shared path for type registrations, and RegisterExternalPropName appends
 * its call directly. Returned string views point into the stored calls, so they should be used
 * before the registry changes again.
 */
#include "platform/soap/TRemotableTypeRegistry.h"

#include "platform/soap/SoapError.h"

#include <algorithm>

namespace zarno::soap {

TRemotableTypeRegistry& TRemotableTypeRegistry::instance()
{
    // A function-local static, built on its first call.
    static TRemotableTypeRegistry registry;
    return registry;
}

std::string TRemotableTypeRegistry::key(std::string_view module, std::string_view name)
{
    std::string k;
    k.reserve(module.size() + name.size() + 1);
    // A newline separates module from name, so "ab"+"c" and "a"+"bc" give different keys.
    k.append(module).append(1, '\n').append(name);
    return k;
}

RegistrationCall& TRemotableTypeRegistry::recordType(const void* subject, SubjectKind subjectKind,
                                                     const char* module, const char* typeName,
                                                     RegistrationKind kind, std::string_view nameSpace,
                                                     std::string_view name, std::string_view xmlName)
{
    // The size before emplace_back is the index the new call will have.
    const std::size_t index = m_calls.size();
    // The returned reference lives only until m_calls grows again. RegisterXSClass uses it right
    // away.
    RegistrationCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.module = module;
    call.subject = typeName;
    call.nameSpace = nameSpace;
    call.name = name;
    call.text = xmlName;
    // emplace does not overwrite: when a type is registered again, the first call keeps answering
    // for it.
    m_bySubject.emplace(subject, index);
    // A second type under the same module and name is recorded in m_calls but not found by
    // findNamed.
    m_byModuleName.emplace(key(module, name), Named{subject, subjectKind});
    return call;
}

void TRemotableTypeRegistry::RegisterXSInfo(const ArrayInfo& type, std::string_view nameSpace,
                                            std::string_view name, std::string_view xmlName)
{
    recordType(&type, SubjectKind::Array, type.module, type.name, RegistrationKind::XSInfo, nameSpace, name,
               xmlName);
}

void TRemotableTypeRegistry::RegisterXSInfo(const EnumInfo& type, std::string_view nameSpace,
                                            std::string_view name, std::string_view xmlName)
{
    recordType(&type, SubjectKind::Enumeration, type.module, type.name, RegistrationKind::XSInfo, nameSpace,
               name, xmlName);
}

void TRemotableTypeRegistry::RegisterXSInfo(const AliasInfo& type, std::string_view nameSpace,
                                            std::string_view name, std::string_view xmlName)
{
    recordType(&type, SubjectKind::Alias, type.module, type.name, RegistrationKind::XSInfo, nameSpace, name,
               xmlName);
}

void TRemotableTypeRegistry::RegisterXSClass(const ClassInfo& type, std::string_view nameSpace,
                                             std::string_view name, std::string_view xmlName, bool isScalar,
                                             MultiRef multiRef)
{
    RegistrationCall& call = recordType(&type, SubjectKind::Class, type.module, type.name,
                                        RegistrationKind::XSClass, nameSpace, name, xmlName);
    // Bit 1 marks a scalar class and bit 2 inline-only multi-ref. For example, a scalar,
    // inline-only class stores 3.
    call.flags = (isScalar ? 1u : 0u) | (multiRef == MultiRef::InlineOnly ? 2u : 0u);
    // Counts every class call, duplicates included.
    ++m_classCount;
}

void TRemotableTypeRegistry::RegisterExternalPropName(const ClassInfo& type, std::string_view member,
                                                      std::string_view attributes)
{
    const std::size_t index = m_calls.size();
    RegistrationCall& call = m_calls.emplace_back();
    call.kind = RegistrationKind::ExternalPropName;
    call.module = type.module;
    call.subject = type.name;
    call.method = member;
    call.text = attributes;
    // Not entered in m_bySubject, so these calls never give an identity. They still count in
    // countFor and countOf.
    m_propNames.emplace(std::make_pair(&type, std::string(member)), index);
}

std::size_t TRemotableTypeRegistry::countFor(std::string_view module) const
{
    std::size_t count = 0;
    for (const RegistrationCall& call : m_calls)
        count += call.module == module;
    return count;
}

std::size_t TRemotableTypeRegistry::countOf(RegistrationKind kind, std::string_view module) const
{
    std::size_t count = 0;
    for (const RegistrationCall& call : m_calls)
        count += call.kind == kind && (module.empty() || call.module == module);
    return count;
}

XmlIdentity TRemotableTypeRegistry::identityOfSubject(const void* subject, const char* typeName) const
{
    const auto it = m_bySubject.find(subject);
    if (it == m_bySubject.end())
        throw SoapError(std::string("type not registered: ") + typeName);
    const RegistrationCall& call = m_calls[it->second];
    // An empty xmlName falls back to the registered name. For example, name "Order" with no
    // xmlName gives identity {nameSpace, "Order"}.
    return {call.nameSpace, call.text.empty() ? std::string_view(call.name) : std::string_view(call.text)};
}

XmlIdentity TRemotableTypeRegistry::identityOf(const ClassInfo& type) const
{
    return identityOfSubject(&type, type.name);
}

XmlIdentity TRemotableTypeRegistry::identityOf(const ArrayInfo& type) const
{
    return identityOfSubject(&type, type.name);
}

XmlIdentity TRemotableTypeRegistry::identityOf(const EnumInfo& type) const
{
    return identityOfSubject(&type, type.name);
}

const void* TRemotableTypeRegistry::findNamed(std::string_view module, std::string_view name,
                                              SubjectKind kind) const
{
    const auto it = m_byModuleName.find(key(module, name));
    // The kind must match as well, so looking up a class under an enumeration's name gives
    // nullptr.
    return it != m_byModuleName.end() && it->second.kind == kind ? it->second.subject : nullptr;
}

const ClassInfo* TRemotableTypeRegistry::findClass(std::string_view module, std::string_view name) const
{
    return static_cast<const ClassInfo*>(findNamed(module, name, SubjectKind::Class));
}

const ArrayInfo* TRemotableTypeRegistry::findArray(std::string_view module, std::string_view name) const
{
    return static_cast<const ArrayInfo*>(findNamed(module, name, SubjectKind::Array));
}

const EnumInfo* TRemotableTypeRegistry::findEnum(std::string_view module, std::string_view name) const
{
    return static_cast<const EnumInfo*>(findNamed(module, name, SubjectKind::Enumeration));
}

std::vector<const ClassInfo*> TRemotableTypeRegistry::classesFor(std::string_view nameSpace,
                                                                 std::string_view xmlName) const
{
    std::vector<const ClassInfo*> result;
    // Only the first call of each type is seen, because m_bySubject keeps just that one.
    for (const auto& [subject, index] : m_bySubject) {
        const RegistrationCall& call = m_calls[index];
        const std::string_view registeredXml = call.text.empty() ? std::string_view(call.name) : call.text;
        if (call.kind == RegistrationKind::XSClass && call.nameSpace == nameSpace && registeredXml == xmlName)
            result.push_back(static_cast<const ClassInfo*>(subject));
    }
    // The unordered map has no useful order, so the classes are sorted by call index to give
    // registration order.
    std::sort(result.begin(), result.end(), [this](const ClassInfo* a, const ClassInfo* b) {
        return m_bySubject.at(a) < m_bySubject.at(b);
    });
    return result;
}

std::string_view TRemotableTypeRegistry::externalPropName(const ClassInfo& type,
                                                          std::string_view member) const
{
    const auto it = m_propNames.find(std::make_pair(&type, std::string(member)));
    // The view points into the stored call text. A member with no registration gives an empty
    // view.
    return it == m_propNames.end() ? std::string_view() : std::string_view(m_calls[it->second].text);
}

void TRemotableTypeRegistry::reserve(std::size_t calls)
{
    m_calls.reserve(calls);
    m_bySubject.reserve(calls);
    // m_propNames is an ordered map and cannot reserve.
    m_byModuleName.reserve(calls);
}

void TRemotableTypeRegistry::clear()
{
    m_calls.clear();
    m_bySubject.clear();
    m_byModuleName.clear();
    m_propNames.clear();
    // Everything goes back to the state of a new registry, including the class count.
    m_classCount = 0;
}

} // namespace zarno::soap
