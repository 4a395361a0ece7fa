#pragma once
// One element of a band: label, data text, memo, data memo, sum, line, image, system variable,
// region (a group of controls) or sub-report (a child layout printed from its own pipeline).
//
// Geometry is in millimetres from the left margin and from the top of the band; children of a
// region keep their position relative to the region (addChild converts a band position), so
// moving the region moves them. A height of 0 means one line of the control's font.
//
// Behaviour by kind when a band prints:
// - Label and Memo print their caption; DataText and DataMemo the value of dataField() in the
//   current row, formatted with displayFormat() (a field the pipeline lacks prints nothing).
// - Sum adds dataField() over the detail rows since its reset group last broke (the whole report
//   when resetGroup() is empty) and prints the running total.
// - Memos with stretch() grow downwards to hold their text, broken at line ends and, with
//   wordWrap(), at word boundaries; the band grows with them when its height is dynamic.
// - autoSize() texts extend beyond their width instead of being clipped (labels and system
//   variables by default).
// - A region prints its visible children; with stretch() it grows with them. A hidden region
//   takes no room.
// - A control placed relative to another (shiftRelativeTo) keeps its design distance below that
//   control's printed bottom, so it moves up when the other is hidden and down when it grows.
// - A sub-report prints its child layout where it stands: the child's title, detail rows and
//   summary flow on from there across pages; its left edge offsets the child's controls.
// - Lines are horizontal rules of width() (vertical when width is 0 and height given), weight in
//   points.

#include <QFont>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace zarno::report {

class Report;

enum class ControlKind
{
    Label,
    DataText,
    Memo,
    DataMemo,
    Sum,
    Line,
    Image,
    SystemVariable,
    Region,
    SubReport
};

enum class SystemVariable
{
    PrintDateTime,
    PrintDate,
    PrintTime,
    PageNumber,
    PageCount,
    PageNoDesc
};

class ReportControl
{
public:
    ReportControl(ControlKind kind, const QString& name);
    ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    static std::unique_ptr<ReportControl> label(const QString& name, const QString& caption, double left,
                                                double top, double width);
    static std::unique_ptr<ReportControl> dataText(const QString& name, const QString& field, double left,
                                                   double top, double width);
    static std::unique_ptr<ReportControl> memo(const QString& name, const QString& text, double left,
                                               double top, double width, double height = 0);
    static std::unique_ptr<ReportControl> dataMemo(const QString& name, const QString& field, double left,
                                                   double top, double width, double height = 0);
    static std::unique_ptr<ReportControl> sum(const QString& name, const QString& field,
                                              const QString& resetGroup, double left, double top,
                                              double width);
    static std::unique_ptr<ReportControl> line(const QString& name, double left, double top, double width,
                                               double weightPoints = 0.75);
    static std::unique_ptr<ReportControl> image(const QString& name, double left, double top, double width,
                                                double height);
    static std::unique_ptr<ReportControl> systemVariable(const QString& name, SystemVariable variable,
                                                         double left, double top, double width);
    static std::unique_ptr<ReportControl> region(const QString& name, double left, double top, double width,
                                                 double height);
    static std::unique_ptr<ReportControl> subReport(const QString& name, std::unique_ptr<Report> child,
                                                    double left, double top, double width);

    ControlKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    ReportControl& setLeft(double mm);
    ReportControl& setTop(double mm);
    ReportControl& setWidth(double mm);
    ReportControl& setHeight(double mm);

    const QString& caption() const { return m_caption; }
    ReportControl& setCaption(const QString& caption);
    const QString& dataField() const { return m_dataField; }
    ReportControl& setDataField(const QString& field);
    const QString& displayFormat() const { return m_displayFormat; }
    ReportControl& setDisplayFormat(const QString& format);

    const QFont& font() const { return m_font; }
    ReportControl& setFont(const QFont& font);
    // Arial by default; pointSize, bold, italic.
    ReportControl& setFont(double pointSize, bool bold = false, bool italic = false);

    Qt::Alignment alignment() const { return m_alignment; }
    ReportControl& setAlignment(Qt::Alignment alignment); // AlignLeft, AlignRight or AlignHCenter

    bool isVisible() const { return m_visible; }
    ReportControl& setVisible(bool visible);
    bool autoSize() const { return m_autoSize; }
    ReportControl& setAutoSize(bool autoSize);
    bool stretch() const { return m_stretch; }
    ReportControl& setStretch(bool stretch);
    bool wordWrap() const { return m_wordWrap; }
    ReportControl& setWordWrap(bool wrap);

    double lineWeight() const { return m_lineWeight; }
    ReportControl& setLineWeight(double points);

    const QImage& picture() const { return m_picture; }
    ReportControl& setPicture(const QImage& picture);
    bool imageStretch() const { return m_imageStretch; }
    bool imageCenter() const { return m_imageCenter; }
    bool keepAspectRatio() const { return m_keepAspect; }
    ReportControl& setImageMode(bool stretch, bool center, bool keepAspectRatio);

    SystemVariable systemVariable() const { return m_variable; }
    ReportControl& setSystemVariable(SystemVariable variable);

    const QString& resetGroup() const { return m_resetGroup; }
    ReportControl& setResetGroup(const QString& groupName);

    const QString& shiftRelativeTo() const { return m_shiftRelativeTo; }
    ReportControl& setShiftRelativeTo(const QString& controlName);

    // Region children.
    ReportControl& addChild(std::unique_ptr<ReportControl> child);
    const std::vector<std::unique_ptr<ReportControl>>& children() const { return m_children; }

    // Sub-report layout.
    Report* childReport() const { return m_child.get(); }
    void setChildReport(std::unique_ptr<Report> child);

    // Searches this control and, for a region, its children; sub-report layouts too.
    ReportControl* find(const QString& name);

private:
    ControlKind m_kind;
    QString m_name;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    QString m_caption;
    QString m_dataField;
    QString m_displayFormat;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_visible = true;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_wordWrap = false;
    double m_lineWeight = 0.75;
    QImage m_picture;
    bool m_imageStretch = true;
    bool m_imageCenter = true;
    bool m_keepAspect = false;
    SystemVariable m_variable = SystemVariable::PrintDateTime;
    QString m_resetGroup;
    QString m_shiftRelativeTo;
    std::vector<std::unique_ptr<ReportControl>> m_children;
    std::unique_ptr<Report> m_child;
};

} // namespace zarno::report
