/*
 * Turns a parsed JSON layout into a Report. read() parses the text and requires an object, then a
 * Reader walks it from the top: layout() calls page() and band(), band() calls control(), and
 * control() recurses into region children and into layout() again for sub-reports. Each object's
 * keys are checked against a fixed set before use. Any failed check throws ReportError through
 * fail(), with a slash path to the place such as layout/ppAnalitico/detail/ppLabel2. Two pieces of
 * Reader state span the whole walk: the current unit scale, which is saved and restored around
 * each layout, and the set of control names already seen.
 */
#include "LayoutReader.h"

#include "ReportError.h"
#include "Units.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace zarno::report {
namespace {

// These are the allowed keys for each kind of object. checkKeys rejects any other key, so a
// misspelt key stops the read instead of being ignored.
const QSet<QString> kLayoutKeys{"name",   "units",      "page",    "title", "pageHeader",
                                "detail", "pageFooter", "summary", "groups"};
const QSet<QString> kPageKeys{"paper", "orientation", "margins"};
const QSet<QString> kBandKeys{"name", "height", "dynamic", "visible", "controls"};
const QSet<QString> kGroupKeys{"name", "breakField", "reprintOnNewPage", "reprintHeight", "header", "footer"};
const QSet<QString> kControlKeys{
    "kind",     "name",   "left",       "top",      "width",           "height",   "caption",
    "field",    "format", "font",       "align",    "visible",         "autoSize", "stretch",
    "wordWrap", "weight", "resetGroup", "variable", "shiftRelativeTo", "image",    "children",
    "report"};
const QSet<QString> kFontKeys{"family", "size", "bold", "italic"};
const QSet<QString> kImageKeys{"stretch", "center", "keepAspect"};

// Never returns. Every check in this file ends the whole read at the first error by throwing, with
// the place path put before the message.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw ReportError(QStringLiteral("Layout inválido em %1: %2").arg(where, what));
}

// Only unknown keys are rejected. A missing key is not an error here, because each reader below
// falls back to a default for it.
void checkKeys(const QJsonObject& object, const QSet<QString>& allowed, const QString& where)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()))
            fail(where, QStringLiteral("chave desconhecida \"%1\"").arg(it.key()));
}

class Reader
{
public:
    // Reads one layout level. It is called for the document's top object and again for each
    // "report" object of a sub-report control, with `where` then being that control's path.
    std::unique_ptr<Report> layout(const QJsonObject& object, const QString& where)
    {
        checkKeys(object, kLayoutKeys, where);
        // A missing "units" means millimetres, and any value other than "mm" or "in" throws.
        const QString units = object.value("units").toString("mm");
        if (units != "mm" && units != "in")
            fail(where, QStringLiteral("unidade desconhecida \"%1\"").arg(units));
        const double saved = m_scale;
        // The scale is set for this layout only and put back before returning. A sub-report in
        // inches inside a layout in millimetres therefore converts only its own lengths.
        m_scale = units == "in" ? kMmPerInch : 1.0;
        auto report = std::make_unique<Report>(object.value("name").toString());
        const QString name = where + "/" + report->name();
        if (object.contains("page"))
            page(object.value("page").toObject(), report->pageSetup(), name + "/page");
        // Only bands present in the object are read. Absent ones stay as the Report created them.
        const std::pair<const char*, ReportBand*> bands[] = {{"title", &report->title()},
                                                             {"pageHeader", &report->pageHeader()},
                                                             {"detail", &report->detail()},
                                                             {"pageFooter", &report->pageFooter()},
                                                             {"summary", &report->summary()}};
        for (const auto& [key, band] : bands)
            if (object.contains(key))
                this->band(object.value(key).toObject(), *band, name + "/" + key);
        // A missing "groups" reads as an empty array, and groups are added in array order.
        for (const QJsonValue& value : object.value("groups").toArray()) {
            const QJsonObject g = value.toObject();
            checkKeys(g, kGroupKeys, name + "/groups");
            const QString groupName = g.value("name").toString();
            if (groupName.isEmpty())
                fail(name + "/groups", QStringLiteral("grupo sem nome"));
            ReportGroup& group = report->addGroup(groupName, g.value("breakField").toString());
            group.setReprintOnNewPage(g.value("reprintOnNewPage").toBool(false));
            // A missing reprintHeight reads as 0 and is scaled like any other length.
            group.setReprintHeight(length(g, "reprintHeight"));
            // Header and footer are read even when absent. The empty object passes checkKeys and
            // gives an unnamed, visible band of height 0 with no controls.
            band(g.value("header").toObject(), group.header(), name + "/" + groupName + "/header");
            band(g.value("footer").toObject(), group.footer(), name + "/" + groupName + "/footer");
        }
        m_scale = saved;
        return report;
    }

private:
    // Missing or non-numeric values read as 0. The result is in millimetres: with units "in", a
    // value of 2 becomes 2 × kMmPerInch.
    double length(const QJsonObject& object, const char* key) const
    {
        return object.value(key).toDouble() * m_scale;
    }

    void page(const QJsonObject& object, PageSetup& setup, const QString& where)
    {
        checkKeys(object, kPageKeys, where);
        // "paper" must be a two-element [width, height] array, and non-numeric elements become 0.
        if (object.contains("paper")) {
            const QJsonArray paper = object.value("paper").toArray();
            if (paper.size() != 2)
                fail(where, QStringLiteral("\"paper\" precisa de largura e altura"));
            setup.setPaperSize(QSizeF(paper[0].toDouble() * m_scale, paper[1].toDouble() * m_scale));
        }
        // Orientation is always set, to portrait when the key is absent.
        const QString orientation = object.value("orientation").toString("portrait");
        if (orientation != "portrait" && orientation != "landscape")
            fail(where, QStringLiteral("orientação desconhecida \"%1\"").arg(orientation));
        setup.setOrientation(orientation == "portrait" ? PageSetup::Orientation::Portrait
                                                       : PageSetup::Orientation::Landscape);
        if (object.contains("margins")) {
            const QJsonArray m = object.value("margins").toArray();
            if (m.size() != 4)
                fail(where, QStringLiteral("\"margins\" precisa de quatro valores"));
            // The four values are taken in QMarginsF's order: left, top, right, bottom.
            setup.setMargins(QMarginsF(m[0].toDouble() * m_scale, m[1].toDouble() * m_scale,
                                       m[2].toDouble() * m_scale, m[3].toDouble() * m_scale));
        }
    }

    void band(const QJsonObject& object, ReportBand& band, const QString& where)
    {
        // Every band property is written, so a missing key gives its default here: empty name,
        // height 0, not dynamic, visible.
        checkKeys(object, kBandKeys, where);
        band.setName(object.value("name").toString());
        band.setHeight(length(object, "height"));
        band.setDynamicHeight(object.value("dynamic").toBool(false));
        band.setVisible(object.value("visible").toBool(true));
        for (const QJsonValue& value : object.value("controls").toArray())
            band.add(control(value.toObject(), where));
    }

    std::unique_ptr<ReportControl> control(const QJsonObject& object, const QString& where)
    {
        checkKeys(object, kControlKeys, where);
        const QString name = object.value("name").toString();
        const QString at = where + "/" + name;
        // The name is required, because it is what the duplicate check keys on.
        if (name.isEmpty())
            fail(where, QStringLiteral("componente sem nome"));
        // Names are compared upper-cased, so ppLabel1 and PPLABEL1 clash. The set belongs to the
        // Reader, so a name used in a region child or a sub-report also clashes with every other
        // name in the document.
        if (m_names.contains(name.toUpper()))
            fail(at, QStringLiteral("nome repetido"));
        m_names.insert(name.toUpper());

        // Kind names must match exactly, including case. A missing "kind" reads as empty and fails
        // as unknown.
        static const std::pair<const char*, ControlKind> kinds[] = {
            {"label", ControlKind::Label},   {"dataText", ControlKind::DataText},
            {"memo", ControlKind::Memo},     {"dataMemo", ControlKind::DataMemo},
            {"sum", ControlKind::Sum},       {"line", ControlKind::Line},
            {"image", ControlKind::Image},   {"systemVariable", ControlKind::SystemVariable},
            {"region", ControlKind::Region}, {"subReport", ControlKind::SubReport}};
        const QString kindName = object.value("kind").toString();
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& k) { return kindName == QLatin1String(k.first); });
        if (kind == std::end(kinds))
            fail(at, QStringLiteral("tipo desconhecido \"%1\"").arg(kindName));

        auto c = std::make_unique<ReportControl>(kind->second, name);
        c->setLeft(length(object, "left")).setTop(length(object, "top"));
        c->setWidth(length(object, "width")).setHeight(length(object, "height"));
        c->setCaption(object.value("caption").toString());
        c->setDataField(object.value("field").toString());
        c->setDisplayFormat(object.value("format").toString());
        if (object.contains("font"))
            font(object.value("font").toObject(), *c, at);
        // Alignment is always applied, left by default; any other value throws.
        align(object.value("align").toString("left"), *c, at);
        c->setVisible(object.value("visible").toBool(true));
        // autoSize keeps the control's own default when the key is missing, unlike the other
        // flags, whose defaults are given here.
        c->setAutoSize(object.value("autoSize").toBool(c->autoSize()));
        c->setStretch(object.value("stretch").toBool(false));
        c->setWordWrap(object.value("wordWrap").toBool(false));
        // Line weight is in points, 0.75 when absent, and is not scaled by the layout's units.
        c->setLineWeight(object.value("weight").toDouble(0.75));
        c->setResetGroup(object.value("resetGroup").toString());
        c->setShiftRelativeTo(object.value("shiftRelativeTo").toString());
        if (object.contains("variable"))
            variable(object.value("variable").toString(), *c, at);
        // An "image" object sets all three modes together. Missing ones default to stretch and
        // center on and keepAspect off.
        if (object.contains("image")) {
            const QJsonObject image = object.value("image").toObject();
            checkKeys(image, kImageKeys, at);
            c->setImageMode(image.value("stretch").toBool(true), image.value("center").toBool(true),
                            image.value("keepAspect").toBool(false));
        }
        // Children are read with this control's path, so an error inside a region names the
        // region.
        for (const QJsonValue& child : object.value("children").toArray())
            c->addChild(control(child.toObject(), at));
        // The sub-report is read by this same Reader, so its units apply only inside it while its
        // control names share one set with the whole document.
        if (object.contains("report"))
            c->setChildReport(layout(object.value("report").toObject(), at));
        return c;
    }

    void font(const QJsonObject& object, ReportControl& control, const QString& where)
    {
        checkKeys(object, kFontKeys, where + "/font");
        // Font defaults are Arial, 10 points, not bold, not italic. The size is in points and is
        // not scaled by units.
        QFont f(object.value("family").toString("Arial"));
        f.setPointSizeF(object.value("size").toDouble(10));
        f.setBold(object.value("bold").toBool(false));
        f.setItalic(object.value("italic").toBool(false));
        control.setFont(f);
    }

    void align(const QString& value, ReportControl& control, const QString& where)
    {
        if (value == "left")
            control.setAlignment(Qt::AlignLeft);
        else if (value == "right")
            control.setAlignment(Qt::AlignRight);
        else if (value == "center")
            control.setAlignment(Qt::AlignHCenter);
        else
            fail(where, QStringLiteral("alinhamento desconhecido \"%1\"").arg(value));
    }

    void variable(const QString& value, ReportControl& control, const QString& where)
    {
        static const std::pair<const char*, SystemVariable> variables[] = {
            {"printDateTime", SystemVariable::PrintDateTime}, {"printDate", SystemVariable::PrintDate},
            {"printTime", SystemVariable::PrintTime},         {"pageNumber", SystemVariable::PageNumber},
            {"pageCount", SystemVariable::PageCount},         {"pageNoDesc", SystemVariable::PageNoDesc}};
        // Names must match exactly, including case; anything else throws.
        for (const auto& [name, v] : variables) {
            if (value == QLatin1String(name)) {
                control.setSystemVariable(v);
                return;
            }
        }
        fail(where, QStringLiteral("variável desconhecida \"%1\"").arg(value));
    }

    // Millimetres per layout unit for the layout being read; 1 for "mm".
    double m_scale = 1.0;
    // Upper-cased names of every control read so far, across all layouts of the document.
    QSet<QString> m_names;
};

} // namespace

std::unique_ptr<Report> LayoutReader::read(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error reports Qt's message and the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        throw ReportError(
            QStringLiteral("Layout inválido: %1 (posição %2)").arg(error.errorString()).arg(error.offset));
    // Well-formed JSON whose top value is an array or a scalar is rejected too.
    if (!document.isObject())
        throw ReportError(QStringLiteral("Layout inválido: o documento não é um objeto"));
    // A fresh Reader for each read, so the duplicate-name set starts empty for each document.
    Reader reader;
    return reader.layout(document.object(), QStringLiteral("layout"));
}

std::unique_ptr<Report> LayoutReader::readFile(const QString& path)
{
    QFile file(path);
    // Any path QFile can open. A failure throws with the path and the file's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Não foi possível ler o layout %1: %2").arg(path, file.errorString()));
    return read(file.readAll());
}

} // namespace zarno::report
