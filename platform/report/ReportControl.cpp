/*
 * Builds report controls through factory functions that set kind, name, geometry in millimetres
 * and one kind-specific property, leaving chained setters to finish the control. Each control owns
 * its child controls and, for sub-reports, a child Report. find checks the control itself, then
 * its children depth-first, then the child report. Names are compared case-insensitively, with a
 * cheap length and last-letter test first. Every control starts in 10-point Arial; only labels and
 * system variables start auto-sized.
 */
#include "ReportControl.h"

#include "Report.h"

namespace zarno::report {
namespace {

// Always asks for the Arial family; the face actually used comes from platform font matching.
QFont arial(double pointSize, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The height defaults to 0 for kinds built from a width only (label, dataText, sum, line,
// systemVariable, subReport).
std::unique_ptr<ReportControl> make(ControlKind kind, const QString& name, double left, double top,
                                    double width, double height = 0)
{
    auto control = std::make_unique<ReportControl>(kind, name);
    control->setLeft(left).setTop(top).setWidth(width).setHeight(height);
    return control;
}

// Names compared without regard to case. Names of another length or ending in another letter
// ("ppLabel32", "ppLabel33") never match: most controls are passed over without comparing the rest.
bool sameName(const QString& a, const QString& b)
{
    // Different lengths can never match case-insensitively here, so they are rejected without a
    // character walk.
    if (a.size() != b.size())
        return false;
    // The sizes are equal, so both names are empty and count as a match.
    if (a.isEmpty())
        return true;
    // A final surrogate half is not case-folded on its own; for such names the full comparison
    // alone decides.
    const QChar last = a.back();
    // "ppLabel32" against "pplabel33": same length 9, last letters '2' and '3' differ, so false
    // without comparing the rest.
    if (!last.isSurrogate() && last.toCaseFolded() != b.back().toCaseFolded())
        return false;
    // Equal lengths and last letters do not make names equal, so the full comparison is still
    // needed.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ReportControl::ReportControl(ControlKind kind, const QString& name)
    : m_kind(kind), m_name(name), m_font(arial(10))
{
    // setAutoSize can change this later; the default depends only on the kind.
    m_autoSize = kind == ControlKind::Label || kind == ControlKind::SystemVariable;
}

ReportControl::~ReportControl() = default;

std::unique_ptr<ReportControl> ReportControl::label(const QString& name, const QString& caption, double left,
                                                    double top, double width)
{
    auto c = make(ControlKind::Label, name, left, top, width);
    c->setCaption(caption);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::dataText(const QString& name, const QString& field, double left,
                                                       double top, double width)
{
    auto c = make(ControlKind::DataText, name, left, top, width);
    c->setDataField(field);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::memo(const QString& name, const QString& text, double left,
                                                   double top, double width, double height)
{
    // Memo, DataMemo, Image and Region are the kinds whose factories take a height.
    auto c = make(ControlKind::Memo, name, left, top, width, height);
    c->setCaption(text);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::dataMemo(const QString& name, const QString& field, double left,
                                                       double top, double width, double height)
{
    auto c = make(ControlKind::DataMemo, name, left, top, width, height);
    c->setDataField(field);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::sum(const QString& name, const QString& field,
                                                  const QString& resetGroup, double left, double top,
                                                  double width)
{
    auto c = make(ControlKind::Sum, name, left, top, width);
    c->setDataField(field);
    // Stored as a name only; nothing here checks that a group of that name exists.
    c->setResetGroup(resetGroup);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::line(const QString& name, double left, double top, double width,
                                                   double weightPoints)
{
    auto c = make(ControlKind::Line, name, left, top, width);
    c->setLineWeight(weightPoints);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::image(const QString& name, double left, double top,
                                                    double width, double height)
{
    return make(ControlKind::Image, name, left, top, width, height);
}

std::unique_ptr<ReportControl> ReportControl::systemVariable(const QString& name, SystemVariable variable,
                                                             double left, double top, double width)
{
    auto c = make(ControlKind::SystemVariable, name, left, top, width);
    c->setSystemVariable(variable);
    return c;
}

std::unique_ptr<ReportControl> ReportControl::region(const QString& name, double left, double top,
                                                     double width, double height)
{
    return make(ControlKind::Region, name, left, top, width, height);
}

std::unique_ptr<ReportControl> ReportControl::subReport(const QString& name, std::unique_ptr<Report> child,
                                                        double left, double top, double width)
{
    auto c = make(ControlKind::SubReport, name, left, top, width);
    // The control takes ownership of the child report, and find() searches it.
    c->setChildReport(std::move(child));
    return c;
}

ReportControl& ReportControl::setLeft(double mm)
{
    m_left = mm;
    return *this;
}

ReportControl& ReportControl::setTop(double mm)
{
    m_top = mm;
    return *this;
}

ReportControl& ReportControl::setWidth(double mm)
{
    m_width = mm;
    return *this;
}

ReportControl& ReportControl::setHeight(double mm)
{
    m_height = mm;
    return *this;
}

ReportControl& ReportControl::setCaption(const QString& caption)
{
    m_caption = caption;
    return *this;
}

ReportControl& ReportControl::setDataField(const QString& field)
{
    m_dataField = field;
    return *this;
}

ReportControl& ReportControl::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    return *this;
}

ReportControl& ReportControl::setFont(const QFont& font)
{
    m_font = font;
    return *this;
}

ReportControl& ReportControl::setFont(double pointSize, bool bold, bool italic)
{
    // Replaces the whole font, so a family set earlier with setFont(QFont) goes back to Arial.
    m_font = arial(pointSize, bold, italic);
    return *this;
}

ReportControl& ReportControl::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped: AlignRight | AlignVCenter is stored as AlignRight.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    return *this;
}

ReportControl& ReportControl::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}

ReportControl& ReportControl::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    return *this;
}

ReportControl& ReportControl::setStretch(bool stretch)
{
    m_stretch = stretch;
    return *this;
}

ReportControl& ReportControl::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    return *this;
}

ReportControl& ReportControl::setLineWeight(double points)
{
    m_lineWeight = points;
    return *this;
}

ReportControl& ReportControl::setPicture(const QImage& picture)
{
    m_picture = picture;
    return *this;
}

ReportControl& ReportControl::setImageMode(bool stretch, bool center, bool keepAspectRatio)
{
    m_imageStretch = stretch;
    m_imageCenter = center;
    m_keepAspect = keepAspectRatio;
    return *this;
}

ReportControl& ReportControl::setSystemVariable(SystemVariable variable)
{
    m_variable = variable;
    return *this;
}

ReportControl& ReportControl::setResetGroup(const QString& groupName)
{
    m_resetGroup = groupName;
    return *this;
}

ReportControl& ReportControl::setShiftRelativeTo(const QString& controlName)
{
    m_shiftRelativeTo = controlName;
    return *this;
}

ReportControl& ReportControl::addChild(std::unique_ptr<ReportControl> child)
{
    // Turns the child's position into one relative to this control: a child at left 50 added to a
    // control at left 40 is stored at left 10. This control's position must therefore be set
    // before children are added.
    child->setLeft(child->left() - m_left);
    child->setTop(child->top() - m_top);
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void ReportControl::setChildReport(std::unique_ptr<Report> child)
{
    // Replaces, and so destroys, any child report set before.
    m_child = std::move(child);
}

ReportControl* ReportControl::find(const QString& name)
{
    // The control's own name is checked first, so it shadows any child with the same name.
    if (sameName(m_name, name))
        return this;
    for (auto& child : m_children)
        if (ReportControl* found = child->find(name))
            return found;
    if (m_child)
        return m_child->control(name);
    return nullptr;
}

} // namespace zarno::report
