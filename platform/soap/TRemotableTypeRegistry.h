#pragma once
// The remotable-type registry: records every registration of an array type, enumeration or string
// type (RegisterXSInfo), of a class (RegisterXSClass) and of an array member's item element name
// (RegisterExternalPropName), in call order, and answers under which namespace and XML name a type
// was registered. The same XML identity may be registered by several modules, each with its own
// class; every registration is kept and the first one of a type answers for it.
//
// instance() is the process-wide registry the contract modules register with at load; separate
// instances serve tests and benchmarks. Not thread-safe: registration runs on the loading thread.

#include "platform/soap/AliasInfo.h"
#include "platform/soap/ArrayInfo.h"
#include "platform/soap/ClassInfo.h"
#include "platform/soap/EnumInfo.h"
#include "platform/soap/RegistrationCall.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarno::soap {

struct XmlIdentity
{
    std::string_view nameSpace;
    std::string_view xmlName;
};

class TRemotableTypeRegistry
{
public:
    enum class MultiRef : unsigned char
    {
        Default,
        InlineOnly
    };

    static TRemotableTypeRegistry& instance();

    void RegisterXSInfo(const ArrayInfo& type, std::string_view nameSpace, std::string_view name,
                        std::string_view xmlName = {});
    void RegisterXSInfo(const EnumInfo& type, std::string_view nameSpace, std::string_view name,
                        std::string_view xmlName = {});
    void RegisterXSInfo(const AliasInfo& type, std::string_view nameSpace, std::string_view name,
                        std::string_view xmlName = {});
    void RegisterXSClass(const ClassInfo& type, std::string_view nameSpace, std::string_view name,
                         std::string_view xmlName = {}, bool isScalar = false,
                         MultiRef multiRef = MultiRef::Default);
    void RegisterExternalPropName(const ClassInfo& type, std::string_view member,
                                  std::string_view attributes);

    const std::vector<RegistrationCall>& calls() const { return m_calls; }
    std::size_t countFor(std::string_view module) const;
    std::size_t countOf(RegistrationKind kind, std::string_view module = {}) const;
    std::size_t classCount() const { return m_classCount; }

    // Registered identity of a type; throws SoapError when the type was never registered.
    XmlIdentity identityOf(const ClassInfo& type) const;
    XmlIdentity identityOf(const ArrayInfo& type) const;
    XmlIdentity identityOf(const EnumInfo& type) const;
    bool isRegistered(const void* type) const { return m_bySubject.count(type) != 0; }

    // The class a module registered under a class name, or nullptr.
    const ClassInfo* findClass(std::string_view module, std::string_view name) const;
    const ArrayInfo* findArray(std::string_view module, std::string_view name) const;
    const EnumInfo* findEnum(std::string_view module, std::string_view name) const;
    // Every class registered under an XML identity, in registration order.
    std::vector<const ClassInfo*> classesFor(std::string_view nameSpace, std::string_view xmlName) const;
    // The "[ArrayItemName=...]" text registered for a class's member, or "".
    std::string_view externalPropName(const ClassInfo& type, std::string_view member) const;

    void reserve(std::size_t calls);
    void clear();

private:
    enum class SubjectKind : unsigned char
    {
        Class,
        Array,
        Enumeration,
        Alias
    };
    struct Named
    {
        const void* subject;
        SubjectKind kind;
    };
    RegistrationCall& recordType(const void* subject, SubjectKind subjectKind, const char* module,
                                 const char* typeName, RegistrationKind kind, std::string_view nameSpace,
                                 std::string_view name, std::string_view xmlName);
    const void* findNamed(std::string_view module, std::string_view name, SubjectKind kind) const;
    XmlIdentity identityOfSubject(const void* subject, const char* typeName) const;
    static std::string key(std::string_view module, std::string_view name);

    std::vector<RegistrationCall> m_calls;
    std::unordered_map<const void*, std::size_t> m_bySubject;
    std::unordered_map<std::string, Named> m_byModuleName;
    std::map<std::pair<const ClassInfo*, std::string>, std::size_t> m_propNames;
    std::size_t m_classCount = 0;
};

} // namespace zarno::soap
