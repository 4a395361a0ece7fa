#!/usr/bin/env python3
"""Turns the contract description files into C++ tables for the contracts library.

Usage: generate_contracts.py DESCRIPTIONS_DIR OUTPUT_DIR

Reads DESCRIPTIONS_DIR/modules.list (module order at load) and, for each module, NAME.contract with its
includes and the shared transport types it declares. Writes OUTPUT_DIR/Module_NAME.cpp per module and
OUTPUT_DIR/ContractModules.cpp with the modules in load order. Any fault in the descriptions (a duplicate
name, member, value, operation or parameter, an unknown type, a malformed line) stops the generation with
the file and line at fault.

Description format, one statement a line ("#" starts a comment):
  module NAME                  the module a .contract file describes
  include FILE                 reads another description file in place
  shared TAG                   the module declares the shared transport items tagged TAG (C N T M),
                               under the names the "names" lines give for TAG
  defaults KIND                member flags for the lines that follow: transport (strings, objects,
                               arrays optional and nillable, values optional), ravex (strings, objects,
                               arrays optional; values required), required, explicit (optional)
  namespace NS                 a dotted data-contract name, a "quoted" URI, or @ravex / @pamcard for
                               the namespaces that come from settings
  interface NAME               followed by indented attributes: guid, namespace, encoding, action,
                               options document, details (method and parameter registrations),
                               method-flags, result "ELEMENT-TEMPLATE" [NS] (MARKS)
  op NAME(PARAMS) -> RESULT    parameters "[inout|out] name type [NS] (MARKS)" separated by "; ";
                               RESULT is "type [as "element"] [NS] (MARKS)"; no arrow: no result
  class [TAGS] NAME [as "XML"][, extends BASE][; element ELEMENT]: MEMBERS
                               members "name type (MARKS)" separated by "; ", in wire order
  enum [TAGS] NAME [as "XML"]: "value", ...
  array [TAGS] NAME of ITEM [as "XML"]
  alias NAME of TYPEWORD
  names NAME: TAG name; ...    the names of a shared item in each module that declares it
MARKS are comma-separated: nillable, not nillable, required, optional, unqualified, unbounded,
reference, registered (parameters), items "NAME".
"""

import os
import re
import sys

DATA_CONTRACT = "http://schemas.datacontract.org/2004/07/"
TYPE_WORDS = {
    "string": "String", "int": "Int", "long": "Long", "short": "Short", "unsignedByte": "UnsignedByte",
    "boolean": "Boolean", "double": "Double", "decimal": "Decimal", "dateTime": "DateTime",
    "anyType": "AnyType", "xmldoc": "XmlDocument",
}
VALUE_WORDS = {"int", "long", "short", "unsignedByte", "boolean", "double", "decimal", "dateTime"}
FLAG_BITS = {"optional": 1, "nillable": 2, "unqualified": 4, "unbounded": 8, "reference": 16}
TAGS = "CNTM"


class DescriptionError(Exception):
    pass


class Where:
    def __init__(self, path, line):
        self.path, self.line = path, line

    def fail(self, message):
        raise DescriptionError(f"{self.path}:{self.line}: {message}")


def namespace_of(text, where):
    text = text.strip()
    if text.startswith('"') and text.endswith('"'):
        return text[1:-1]
    if text.startswith("@"):
        return text
    if re.fullmatch(r"[A-Za-z_][\w.]*", text):
        return DATA_CONTRACT + text
    where.fail(f"bad namespace {text!r}")


def parse_marks(text, where):
    """'(required, nillable)' contents -> (set of words, item name or None)"""
    words, item = set(), None
    if not text:
        return words, item
    for token in [t.strip() for t in text.split(",")]:
        m = re.fullmatch(r'items "([^"]+)"', token)
        if m:
            item = m.group(1)
        elif token in ("nillable", "not nillable", "required", "optional", "unqualified", "unbounded",
                       "reference", "registered"):
            words.add(token)
        else:
            where.fail(f"unknown mark {token!r}")
    return words, item


def member_flags(type_word_kind, defaults, words, where):
    """Flags of a member from the file's defaults and its marks."""
    ref_like = type_word_kind not in VALUE_WORDS  # strings, objects, arrays, anyType (enumerations pass "int")
    if defaults == "transport":
        optional, nillable = True, ref_like
    elif defaults == "ravex":
        optional, nillable = ref_like, False
    elif defaults == "required":
        optional, nillable = False, False
    elif defaults == "explicit":
        optional, nillable = True, False
    else:
        where.fail(f"unknown defaults {defaults!r}")
    if "required" in words:
        optional, nillable = False, "nillable" in words
    elif "optional" in words:
        optional, nillable = True, "nillable" in words
    else:
        if "nillable" in words:
            nillable = True
        if "not nillable" in words:
            nillable = False
    flags = (1 if optional else 0) | (2 if nillable else 0)
    for w in ("unqualified", "unbounded", "reference"):
        if w in words:
            flags |= FLAG_BITS[w]
    return flags


class Item:
    """A class, enumeration, array or alias as described."""

    def __init__(self, kind, name, ns, where, tags=None):
        self.kind, self.name, self.ns, self.where, self.tags = kind, name, ns, where, tags
        self.xml = None        # XML name where it differs
        self.base = None       # class: extended class name
        self.element = None    # class: element class name
        self.members = []      # class: (name, type, marks words, item name, defaults, where)
        self.values = []       # enum
        self.item_type = None  # array / alias
        self.defaults = None


class Operation:
    def __init__(self, name, params, result, where):
        self.name, self.params, self.result, self.where = name, params, result, where


class Interface:
    def __init__(self, name, where):
        self.name, self.where = name, where
        self.attrs = {}
        self.ops = []


class Description:
    def __init__(self):
        self.module = None
        self.shared_tag = None
        self.interfaces = []
        self.items = []
        self.names = {}  # shared file: canonical -> {tag: name}


TAGGED = r"(?:\[([A-Z ]+)\] )?"


def parse_file(path, desc, directory, seen):
    if path in seen:
        raise DescriptionError(f"{path}: included twice")
    seen.add(path)
    defaults = None
    ns = None
    current_iface = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        where = Where(os.path.basename(path), number)
        line = raw.rstrip()
        if not line or line.lstrip().startswith("#"):
            continue
        if line.startswith("  "):
            if current_iface is None:
                where.fail("indented line outside an interface")
            key, _, value = line.strip().partition(" ")
            if key in current_iface.attrs:
                where.fail(f"interface attribute {key} given twice")
            current_iface.attrs[key] = value.strip()
            continue
        if not line.startswith("op "):
            current_iface = None if not line.startswith("interface ") else current_iface
        word, _, rest = line.partition(" ")
        if word == "module":
            if desc.module:
                where.fail("second module line")
            desc.module = rest
        elif word == "include":
            parse_file(os.path.join(directory, rest), desc, directory, seen)
        elif word == "shared":
            if rest not in TAGS:
                where.fail(f"unknown tag {rest}")
            desc.shared_tag = rest
        elif word == "defaults":
            defaults = rest
        elif word == "namespace":
            ns = namespace_of(rest, where)
        elif word == "interface":
            current_iface = Interface(rest, where)
            desc.interfaces.append(current_iface)
        elif word == "op":
            if not desc.interfaces:
                where.fail("operation before any interface")
            desc.interfaces[-1].ops.append(parse_op(rest, where))
        elif word == "names":
            m = re.fullmatch(r"(\w+): (.*)", rest)
            if not m:
                where.fail("bad names line")
            entry = {}
            for part in m.group(2).split("; "):
                tag, _, name = part.partition(" ")
                if tag not in TAGS or not re.fullmatch(r"\w+", name) or tag in entry:
                    where.fail(f"bad names entry {part!r}")
                entry[tag] = name
            if m.group(1) in desc.names:
                where.fail(f"names for {m.group(1)} given twice")
            desc.names[m.group(1)] = entry
        elif word in ("class", "enum", "array", "alias"):
            if ns is None:
                where.fail(f"{word} before any namespace")
            if defaults is None and word == "class":
                where.fail("class before any defaults line")
            desc.items.append(parse_item(word, rest, ns, defaults, where))
        else:
            where.fail(f"unknown line {line!r}")


def parse_tags(text, where):
    if text is None:
        return None
    tags = text.split()
    if any(t not in TAGS for t in tags) or len(set(tags)) != len(tags):
        where.fail(f"bad tags [{text}]")
    return set(tags)


def parse_item(word, rest, ns, defaults, where):
    if word == "class":
        m = re.fullmatch(TAGGED + r'(\w+)(?: as "([^"]+)")?(?:, extends (\w+))?(?:; element (\w+))?:(.*)', rest)
        if not m:
            where.fail("bad class line")
        item = Item("class", m.group(2), ns, where, parse_tags(m.group(1), where))
        item.xml, item.base, item.element, item.defaults = m.group(3), m.group(4), m.group(5), defaults
        body = m.group(6).strip()
        if body:
            for part in body.split("; "):
                mm = re.fullmatch(r"(\w+) (\w+)(?: \((.*)\))?", part.strip())
                if not mm:
                    where.fail(f"bad member {part!r}")
                words, item_name = parse_marks(mm.group(3), where)
                item.members.append((mm.group(1), mm.group(2), words, item_name))
        return item
    if word == "enum":
        m = re.fullmatch(TAGGED + r'(\w+)(?: as "([^"]+)")?: (".*")', rest)
        if not m:
            where.fail("bad enum line")
        item = Item("enum", m.group(2), ns, where, parse_tags(m.group(1), where))
        item.xml = m.group(3)
        item.values = re.findall(r'"([^"]*)"', m.group(4))
        if ", ".join(f'"{v}"' for v in item.values) != m.group(4):
            where.fail("bad enumeration values")
        return item
    if word == "array":
        m = re.fullmatch(TAGGED + r'(\w+) of (\w+)(?: as "([^"]+)")?', rest)
        if not m:
            where.fail("bad array line")
        item = Item("array", m.group(2), ns, where, parse_tags(m.group(1), where))
        item.item_type, item.xml = m.group(3), m.group(4)
        return item
    m = re.fullmatch(r"(\w+) of (\w+)", rest)
    if not m or m.group(2) not in TYPE_WORDS:
        where.fail("bad alias line")
    item = Item("alias", m.group(1), ns, where)
    item.item_type = m.group(2)
    return item


class OperationParts:
    def __init__(self, name, params, result):
        self.parts = (None, name, params, result)

    def group(self, n):
        return self.parts[n]


def split_operation(text):
    """'Name(params) -> result' with parentheses inside the parameter list."""
    m = re.match(r"(\w+)\(", text)
    if not m:
        return None
    depth, i = 1, m.end()
    while i < len(text) and depth:
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    if depth:
        return None
    rest = text[i:]
    if rest and not rest.startswith(" -> "):
        return None
    return OperationParts(m.group(1), text[m.end():i - 1], rest[4:] if rest else None)


def parse_op(rest, where):
    m = split_operation(rest)
    if not m:
        where.fail("bad operation line")
    params = []
    if m.group(2).strip():
        for part in m.group(2).split("; "):
            pm = re.fullmatch(r"(?:(inout|out) )?(\w+) (\w+)(?: \[([^\]]+)\])?(?: \((.*)\))?", part.strip())
            if not pm:
                where.fail(f"bad parameter {part!r}")
            words, item_name = parse_marks(pm.group(5), where)
            params.append({"mode": pm.group(1) or "in", "name": pm.group(2), "type": pm.group(3),
                           "ns": namespace_of(pm.group(4), where) if pm.group(4) else None,
                           "words": words, "items": item_name})
    result = None
    if m.group(3):
        rm = re.fullmatch(r'(\w+)(?: as "([^"]+)")?(?: \[([^\]]+)\])?(?: \((.*)\))?', m.group(3).strip())
        if not rm:
            where.fail("bad result")
        words, item_name = parse_marks(rm.group(4), where)
        result = {"type": rm.group(1), "element": rm.group(2),
                  "ns": namespace_of(rm.group(3), where) if rm.group(3) else None,
                  "words": words, "items": item_name, "marked": rm.group(4) is not None}
    names = [p["name"] for p in params]
    if len(set(names)) != len(names):
        where.fail(f"duplicate parameter in {m.group(1)}")
    return Operation(m.group(1), params, result, where)


# ---------------------------------------------------------------------------------------------------
# Assembling a module: its own items plus the shared items its tag declares, under its own names.

class Module:
    def __init__(self, name):
        self.name = name
        self.interfaces = []
        self.items = []      # classes, enums, arrays, aliases in declaration order
        self.scope = {}      # name -> ("class"|"element"|"enum"|"array"|"alias", Item)


def renamed(item, tag, names):
    def rn(name):
        if name is None or name in TYPE_WORDS:
            return name
        entry = names.get(name)
        if entry is None:
            return name
        if tag not in entry:
            item.where.fail(f"{name} has no name in module {tag}")
        return entry[tag]

    copy = Item(item.kind, rn(item.name), item.ns, item.where, item.tags)
    copy.xml = item.xml if item.xml else (item.name if rn(item.name) != item.name else None)
    copy.base, copy.element, copy.defaults = rn(item.base), rn(item.element), item.defaults
    copy.members = [(n, rn(t), w, i) for (n, t, w, i) in item.members]
    copy.values = item.values
    copy.item_type = rn(item.item_type)
    return copy


def declare(module, name, kind, item):
    if name in module.scope:
        item.where.fail(f"{module.name}: {name} declared twice "
                        f"(first at {module.scope[name][1].where.path}:{module.scope[name][1].where.line})")
    module.scope[name] = (kind, item)


def assemble(desc, shared):
    module = Module(desc.module)
    module.interfaces = desc.interfaces
    items = [i for i in desc.items]
    if any(i.tags for i in items):
        items[0].where.fail("tags are only for the shared types")
    if desc.shared_tag:
        tag = desc.shared_tag
        for item in shared.items:
            if not item.tags:
                item.where.fail("shared item without tags")
            if tag in item.tags:
                items.append(renamed(item, tag, shared.names))
    module.items = items
    for item in items:
        declare(module, item.name, item.kind, item)
        if item.element:
            declare(module, item.element, "element", item)
    return module


def resolve_type(module, type_name, where, allow_alias=False, allow_element=False):
    if type_name in TYPE_WORDS:
        return TYPE_WORDS[type_name], None
    entry = module.scope.get(type_name)
    if entry is None:
        where.fail(f"{module.name}: unknown type {type_name}")
    kind, item = entry
    if kind == "element":
        if not allow_element:
            where.fail(f"{module.name}: {type_name} is an element class")
        return "Object", item
    if kind == "alias" and not allow_alias:
        where.fail(f"{module.name}: {type_name} is a string type")
    return {"class": "Object", "array": "Array", "enum": "Enumeration", "alias": "String"}[kind], item


def check_module(module):
    for item in module.items:
        if item.kind == "class":
            if item.base:
                kind, base = resolve_type(module, item.base, item.where)
                if kind != "Object":
                    item.where.fail(f"{item.name} extends {item.base}, which is not a class")
            seen = set(m[0] for m in inherited_members(module, item))
            for (name, type_name, words, item_name) in item.members:
                if name in seen:
                    item.where.fail(f"{module.name}: {item.name}.{name} declared twice")
                seen.add(name)
                kind, _ = resolve_type(module, type_name, item.where)
                if item_name and kind != "Array":
                    item.where.fail(f"{item.name}.{name}: an item name on a member that is not an array")
        elif item.kind == "enum":
            if len(set(item.values)) != len(item.values) or not item.values:
                item.where.fail(f"{item.name}: duplicate or missing values")
        elif item.kind == "array":
            kind, _ = resolve_type(module, item.item_type, item.where)
            if kind == "Array":
                item.where.fail(f"{item.name}: arrays of arrays are not described")
    names = [i.name for i in module.interfaces]
    if len(set(names)) != len(names):
        module.interfaces[0].where.fail(f"{module.name}: duplicate interface")
    for iface in module.interfaces:
        ops = [o.name for o in iface.ops]
        if len(set(ops)) != len(ops):
            iface.where.fail(f"{iface.name}: duplicate operation")
        for op in iface.ops:
            for p in op.params:
                resolve_type(module, p["type"], op.where)
            if op.result:
                resolve_type(module, op.result["type"], op.where, allow_alias=True, allow_element=True)


def inherited_members(module, item):
    result = []
    chain = []
    base = item.base
    while base:
        _, b = module.scope[base]
        if b in chain:
            item.where.fail(f"{item.name}: circular extension")
        chain.append(b)
        base = b.base
    for b in reversed(chain):
        result.extend(b.members)
    return result


# ---------------------------------------------------------------------------------------------------
# Registration plan: the calls of a module in order.

def attribute_text(ns, items):
    parts = []
    if ns:
        parts.append(f'Namespace="{ns}"')
    if items:
        parts.append(f'ArrayItemName="{items}"')
    return "[" + ", ".join(parts) + "]" if parts else ""


def flag_bits(words):
    bits = 0
    for w in words:
        if w in FLAG_BITS:
            bits |= FLAG_BITS[w]
    return bits


def plan(module):
    steps = []  # (kind, subject, a, b, c, flags)
    for iface in module.interfaces:
        attrs = iface.attrs
        for key in ("guid", "namespace", "encoding", "action"):
            if key not in attrs:
                iface.where.fail(f"{iface.name}: no {key}")
        ns = namespace_of(attrs["namespace"], iface.where)
        steps.append(("Interface", iface, ns, unquote(attrs["encoding"], iface.where), None, 0))
        steps.append(("SoapAction", iface, unquote(attrs["action"], iface.where), None, None, 0))
        if attrs.get("options") == "document":
            steps.append(("InvokeOptions", iface, None, None, None, 1))
        elif "options" in attrs:
            iface.where.fail(f"unknown options {attrs['options']}")
    for iface in module.interfaces:
        if "details" not in iface.attrs:
            continue
        method_flags = flag_bits(iface.attrs.get("method-flags", "").split())
        default = None
        if "result" in iface.attrs:
            rm = re.fullmatch(r'"([^"]+)"(?: \[([^\]]+)\])?(?: \((.*)\))?', iface.attrs["result"])
            if not rm:
                iface.where.fail("bad result attribute")
            default = {"template": rm.group(1), "ns": namespace_of(rm.group(2), iface.where) if rm.group(2) else None,
                       "marks": parse_marks(rm.group(3), iface.where)}
        for op in iface.ops:
            result = op.result
            element = result["element"] if result and result["element"] else \
                (default["template"].replace("%operation%", op.name) if default else None)
            if result and not element:
                op.where.fail(f"{op.name}: no result element name")
            if result:
                steps.append(("MethodInfo", iface, op.name, f'[ReturnName="{element}"]', None, method_flags))
            for p in op.params:
                words = p["words"]
                if not (p["ns"] or "nillable" in words or "registered" in words):
                    continue
                flags = flag_bits(words - {"nillable", "optional"})
                if (p["ns"] and "not nillable" not in words) or "nillable" in words:
                    flags |= FLAG_BITS["nillable"]
                steps.append(("ParamInfo", iface, op.name, p["name"], attribute_text(p["ns"], p["items"]), flags))
            if result:
                ns = result["ns"] or (default["ns"] if default else None)
                words, items = (result["words"], result["items"]) if result["marked"] else \
                    (default["marks"] if default else (set(), None))
                steps.append(("ParamInfo", iface, op.name, element, attribute_text(ns, items), flag_bits(words)))
    for item in module.items:
        if item.kind in ("array", "enum", "alias"):
            xml = item.xml if item.xml and item.xml != item.name else ""
            steps.append(({"array": "ArrayType", "enum": "EnumType", "alias": "AliasType"}[item.kind],
                          item, item.ns, item.name, xml, 0))
    for item in module.items:
        if item.kind != "class":
            continue
        xml = item.xml if item.xml and item.xml != item.name else ""
        steps.append(("Class", item, item.ns, item.name, xml, 0))
        for (name, type_name, words, item_name) in item.members:
            if item_name:
                steps.append(("ItemName", item, name, f'[ArrayItemName="{item_name}"]', None, 0))
        if item.element:
            type_xml = item.xml or item.name
            xml = type_xml if type_xml != item.element else ""
            steps.append(("Class", ("element", item), item.ns, item.element, xml, 0))
    return steps


def unquote(text, where):
    if text.startswith("@"):
        return text
    m = re.fullmatch(r'"([^"]*)"', text)
    if not m:
        where.fail(f"expected a quoted text, got {text!r}")
    return m.group(1)


# ---------------------------------------------------------------------------------------------------
# C++ emission

def cstr(text):
    if text is None:
        return "nullptr"
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit_module(module, steps):
    out = []
    w = out.append
    classes = [i for i in module.items if i.kind == "class"]
    enums = [i for i in module.items if i.kind == "enum"]
    arrays = [i for i in module.items if i.kind == "array"]
    aliases = [i for i in module.items if i.kind == "alias"]
    # Class slots: each type, then its element class.
    class_index, element_index = {}, {}
    order = []
    for c in classes:
        class_index[c.name] = len(order)
        order.append(("type", c))
        if c.element:
            element_index[c.element] = len(order)
            order.append(("element", c))
    enum_index = {e.name: n for n, e in enumerate(enums)}
    array_index = {a.name: n for n, a in enumerate(arrays)}
    alias_index = {a.name: n for n, a in enumerate(aliases)}

    def ref(type_name, where):
        kind, item = resolve_type(module, type_name, where)
        cls = f"&classes[{class_index[type_name]}]" if kind == "Object" else "nullptr"
        arr = f"&arrays[{array_index[type_name]}]" if kind == "Array" else "nullptr"
        enm = f"&enums[{enum_index[type_name]}]" if kind == "Enumeration" else "nullptr"
        return kind, cls, arr, enm

    m = module.name
    w("// Generated by contracts/tools/generate_contracts.py from the contract descriptions. Do not edit.")
    w('#include "contracts/ModuleDescription.h"')
    w("")
    w(f"namespace zarno::contracts::generated::{m} {{")
    w("")
    w("using namespace zarno::soap;")
    w("")
    if classes:
        w(f"extern const ClassInfo classes[{len(order)}];")
    if arrays:
        w(f"extern const ArrayInfo arrays[{len(arrays)}];")
    if enums:
        w(f"extern const EnumInfo enums[{len(enums)}];")
    w("")
    # enumeration values
    value_offset = {}
    if enums:
        w("const char* const enumValues[] = {")
        offset = 0
        for e in enums:
            value_offset[e.name] = offset
            w("    " + ", ".join(cstr(v) for v in e.values) + ",")
            offset += len(e.values)
        w("};")
        w("")
        w(f"const EnumInfo enums[{len(enums)}] = {{")
        for e in enums:
            w(f"    {{{cstr(m)}, {cstr(e.name)}, {cstr(e.xml or e.name)}, {cstr(e.ns)}, "
              f"enumValues + {value_offset[e.name]}, {len(e.values)}}},")
        w("};")
        w("")
    # members
    member_offset = {}
    all_members = [c for c in classes if c.members]
    if all_members:
        w("const MemberInfo members[] = {")
        offset = 0
        for c in classes:
            member_offset[c.name] = offset
            for (name, type_name, words, item_name) in c.members:
                kind, cls, arr, enm = ref(type_name, c.where)
                flags = member_flags(type_name if type_name in TYPE_WORDS else "class", c.defaults, words, c.where)
                if kind == "Enumeration":
                    flags = member_flags("int", c.defaults, words, c.where)
                w(f"    {{{cstr(name)}, ValueKind::{kind}, {flags}u, {cls}, {arr}, {enm}, {cstr(item_name)}}},")
                offset += 1
        w("};")
        w("")
    if arrays:
        w(f"const ArrayInfo arrays[{len(arrays)}] = {{")
        for a in arrays:
            kind, cls, arr, enm = ref(a.item_type, a.where)
            w(f"    {{{cstr(m)}, {cstr(a.name)}, {cstr(a.xml or a.name)}, {cstr(a.ns)}, ValueKind::{kind}, {cls}, {enm}}},")
        w("};")
        w("")
    if classes:
        w(f"const ClassInfo classes[{len(order)}] = {{")
        for what, c in order:
            xml = c.xml or c.name
            if what == "type":
                base = f"&classes[{class_index[c.base]}]" if c.base else "nullptr"
                mem = f"members + {member_offset[c.name]}" if c.members else "nullptr"
                w(f"    {{{cstr(m)}, {cstr(c.name)}, {cstr(xml)}, {cstr(c.ns)}, {base}, {mem}, {len(c.members)}, false}},")
            else:
                w(f"    {{{cstr(m)}, {cstr(c.element)}, {cstr(xml)}, {cstr(c.ns)}, &classes[{class_index[c.name]}], "
                  f"nullptr, 0, true}},")
        w("};")
        w("")
    if aliases:
        w(f"const AliasInfo aliases[{len(aliases)}] = {{")
        for a in aliases:
            w(f"    {{{cstr(m)}, {cstr(a.name)}, {cstr(a.xml or a.name)}, {cstr(a.ns)}, ValueKind::{TYPE_WORDS[a.item_type]}}},")
        w("};")
        w("")
    # interfaces
    param_rows, op_rows = [], []
    iface_rows = []
    for iface in module.interfaces:
        first_op = len(op_rows)
        for op in iface.ops:
            first_param = len(param_rows)
            for p in op.params:
                kind, _ = resolve_type(module, p["type"], op.where)
                mode = {"in": "In", "inout": "InOut", "out": "Out"}[p["mode"]]
                param_rows.append(f"    {{{cstr(p['name'])}, ValueKind::{kind}, {cstr(p['type'])}, ParamMode::{mode}}},")
            params = f"params + {first_param}" if op.params else "nullptr"
            result = cstr(op.result["type"]) if op.result else "nullptr"
            op_rows.append(f"    {{{cstr(op.name)}, {params}, {len(op.params)}, {result}}},")
        ops = f"operations + {first_op}" if iface.ops else "nullptr"
        iface_rows.append(f"    {{{cstr(m)}, {cstr(iface.name)}, {cstr(iface.attrs['guid'])}, {ops}, {len(iface.ops)}}},")
    if param_rows:
        w("const ParamInfo params[] = {")
        out.extend(param_rows)
        w("};")
        w("")
    if op_rows:
        w("const OperationInfo operations[] = {")
        out.extend(op_rows)
        w("};")
        w("")
    w(f"const InterfaceInfo interfaces[{len(iface_rows)}] = {{")
    out.extend(iface_rows)
    w("};")
    w("")
    iface_index = {id(i): n for n, i in enumerate(module.interfaces)}
    w("const RegistrationStep steps[] = {")
    for (kind, subject, a, b, c, flags) in steps:
        if kind in ("Interface", "SoapAction", "InvokeOptions", "MethodInfo", "ParamInfo"):
            subj = f"&interfaces[{iface_index[id(subject)]}]"
        elif kind == "Class":
            subj = f"&classes[{element_index[subject[1].element]}]" if isinstance(subject, tuple) else \
                f"&classes[{class_index[subject.name]}]"
        elif kind == "ItemName":
            subj = f"&classes[{class_index[subject.name]}]"
        elif kind == "ArrayType":
            subj = f"&arrays[{array_index[subject.name]}]"
        elif kind == "EnumType":
            subj = f"&enums[{enum_index[subject.name]}]"
        else:
            subj = f"&aliases[{alias_index[subject.name]}]"
        w(f"    {{StepKind::{kind}, {subj}, {cstr(a)}, {cstr(b)}, {cstr(c)}, {flags}u}},")
    w("};")
    w("")
    count = lambda n, name: (name, n) if n else ("nullptr", 0)
    cl, cn = count(len(order), "classes")
    ar, an = count(len(arrays), "arrays")
    en, enn = count(len(enums), "enums")
    al, aln = count(len(aliases), "aliases")
    w(f"extern const ModuleDescription description = {{{cstr(m)}, interfaces, {len(iface_rows)}, {cl}, {cn}, "
      f"{ar}, {an}, {en}, {enn}, {al}, {aln}, steps, {len(steps)}}};")
    w("")
    w(f"}} // namespace zarno::contracts::generated::{m}")
    return "\n".join(out) + "\n"


def emit_index(modules):
    out = ["// Generated by contracts/tools/generate_contracts.py from the contract descriptions. Do not edit.",
           '#include "contracts/ModuleDescription.h"', ""]
    for m in modules:
        out.append(f"namespace zarno::contracts::generated::{m} {{ extern const ModuleDescription description; }}")
    out += ["", "namespace zarno::contracts::generated {", "",
            "extern const ModuleDescription* const modulesInLoadOrder[] = {"]
    out += [f"    &{m}::description," for m in modules]
    out += ["};", f"extern const std::size_t moduleCount = {len(modules)};", "",
            "} // namespace zarno::contracts::generated", ""]
    return "\n".join(out)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def load_modules(directory):
    with open(os.path.join(directory, "modules.list"), encoding="utf-8") as f:
        names = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    if len(set(names)) != len(names):
        raise DescriptionError("modules.list: a module listed twice")
    shared = Description()
    parse_file(os.path.join(directory, "SharedTransport.types"), shared, directory, set())
    modules = []
    for name in names:
        desc = Description()
        parse_file(os.path.join(directory, name + ".contract"), desc, directory, set())
        if desc.module != name:
            raise DescriptionError(f"{name}.contract: declares module {desc.module}")
        module = assemble(desc, shared)
        check_module(module)
        modules.append((module, plan(module)))
    return names, modules


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    directory, output = argv[1], argv[2]
    try:
        names, modules = load_modules(directory)
        os.makedirs(output, exist_ok=True)
        for module, steps in modules:
            write_if_changed(os.path.join(output, f"Module_{module.name}.cpp"), emit_module(module, steps))
        write_if_changed(os.path.join(output, "ContractModules.cpp"), emit_index(names))
    except DescriptionError as error:
        print(f"contract descriptions: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
