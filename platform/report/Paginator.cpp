/*
 * Turns a report and its data rows into pages of display lists, one page for each nextPage call. A
 * BandSource walks one layout's rows into a sequence of band tasks, with group headers and footers
 * where break keys change, and keeps the running sums. Impl lays each task's band out into a
 * BandImage and queues images ahead of the page being filled. It then places them between the page
 * header and footer, letting PageBreaker decide from the chain of bands kept together whether to
 * place, split or move to the next page. A placed band holding a sub-report pushes a child
 * BandSource, and its bands come next. Text is measured on a 1200 dpi reference image, and
 * overlong values go to TextFitter after each band.
 */
#include "Paginator.h"

#include "DisplayFormat.h"
#include "PageBreaker.h"
#include "Report.h"
#include "ReportDocument.h"
#include "TextFitter.h"
#include "TextMeasure.h"
#include "Units.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

namespace zarno::report {
namespace {

// Text is measured on a 1200 dpi reference surface, the resolution the PDF device writes at,
// so the layout does not depend on the screen the preview happens to run on.
constexpr double kReferenceDpi = 1200.0;
// The size, in millimetres, of one pixel of the reference surface.
constexpr double kMmPerPixel = kMmPerInch / kReferenceDpi;

// What identifies a font's advances on the reference surface.
QString measureKey(const QFont& font)
{
    // Includes the resolution in the key, so that advances cached for a font at this resolution
    // are not shared with the same font measured elsewhere.
    return font.key() + QStringLiteral("@%1dpi").arg(kReferenceDpi);
}

struct FontInfo
{
    // Converts the reference-surface metrics to millimetres once. index is the font's index in the
    // document, which display items store.
    FontInfo(int documentIndex, const QFont& f, QPaintDevice* reference)
        : index(documentIndex), font(f), metrics(f, reference), measure(metrics, measureKey(f)),
          lineHeight(metrics.height() * kMmPerPixel), widestGlyph(metrics.maxWidth() * kMmPerPixel),
          ascent(metrics.ascent() * kMmPerPixel)
    {}

    int index;
    QFont font;
    QFontMetricsF metrics;
    TextMeasure measure;
    double lineHeight;  // mm
    double widestGlyph; // mm
    double ascent;      // mm
};

// A row of -1 means the band reads no data row: the title, or every band of a report without a
// pipeline.
struct Task
{
    enum Type
    {
        Title,
        GroupHeader,
        Detail,
        GroupFooter,
        Summary
    };
    Type type;
    int group;
    int row;
};

class BandSource;

// One band laid out and waiting to be placed. Its items are in band coordinates, and height is the
// room it takes on the page.
struct BandImage
{
    PageDisplayList items;
    double height = 0;
    double xOffset = 0;
    const ReportControl* subReport = nullptr; // printed right after this image
    double subReportTop = 0;
    BandSource* source = nullptr;
    Task task{Task::Detail, -1, -1};
    std::vector<bool> openBefore; // the source's groups open before this band
    bool continuation = false;    // the rest of a band split across pages
    BandFlow flow;                // what the page breaks look at
};

struct Placed
{
    // Design positions are where the control was drawn, and top and bottom are where it landed
    // after shifting and growing. An invisible control has bottom equal to top.
    double designTop;
    double designBottom;
    double top;
    double bottom;
    bool visible;
    double innerBottom = 0; // a region's lowest visible child
};

// The band sequence of one layout: title, group headers, details, group footers, summary,
// with the running sums. Rows are read by index, so a footer reads the last row of its group.
class BandSource
{
public:
    // Sum controls are collected once, from every band of the layout, including controls nested in
    // regions.
    BandSource(Report& report, double xOffset) : m_report(report), m_xOffset(xOffset) { collectSums(); }

    Report& report() { return m_report; }
    double xOffset() const { return m_xOffset; }
    int currentRow() const { return m_lastRow; }

    // Groups whose header has been given out and whose footer has not.
    const std::vector<bool>& openGroups() const { return m_open; }
    // Called after a task's band is laid out, so a band's openBefore snapshot never includes the
    // header it is itself part of. The resize covers groups present when the first task arrives.
    void markOpen(const Task& task)
    {
        m_open.resize(m_report.groups().size());
        if (task.type == Task::GroupHeader)
            m_open[task.group] = true;
        else if (task.type == Task::GroupFooter)
            m_open[task.group] = false;
    }

    // Refills until tasks are queued or the rows are done. m_lastRow follows the last data row
    // given out, and it serves reprints whose band has no row.
    bool pull(Task& task)
    {
        while (m_tasks.empty()) {
            if (m_state == State::Done)
                return false;
            refill();
        }
        task = m_tasks.front();
        m_tasks.pop_front();
        if (task.row >= 0)
            m_lastRow = task.row;
        return true;
    }

    ReportBand& bandOf(const Task& task)
    {
        switch (task.type) {
        case Task::Title:
            return m_report.title();
        case Task::GroupHeader:
            return m_report.groups()[task.group]->header();
        case Task::GroupFooter:
            return m_report.groups()[task.group]->footer();
        case Task::Summary:
            return m_report.summary();
        case Task::Detail:
            break;
        }
        return m_report.detail();
    }

    // Called for detail tasks before their band is laid out, so a detail band's sums already
    // include its own row. A row of -1, or a report without a pipeline, adds nothing.
    void accumulate(int row)
    {
        ReportPipeline* pipeline = m_report.pipeline();
        if (!pipeline || row < 0)
            return;
        for (Sum& sum : m_sums) {
            const int column = columnOf(sum.control);
            if (column >= 0)
                sum.total += pipeline->value(row, column).toDouble();
        }
    }

    // Called after a group footer is laid out, so the footer still shows the group's total before
    // it returns to zero.
    void resetSums(int group)
    {
        for (Sum& sum : m_sums)
            if (resetBy(sum, group))
                sum.total = 0;
    }

    double total(const ReportControl* control) const
    {
        for (const Sum& sum : m_sums)
            if (sum.control == control)
                return sum.total;
        return 0;
    }

    // The column is cached per control and looked up again only when the control's data field
    // changes. An empty field resolves to -1, and so does a missing pipeline.
    int columnOf(const ReportControl* control)
    {
        ReportPipeline* pipeline = m_report.pipeline();
        if (!pipeline)
            return -1;
        auto& cached = m_columns[control];
        if (!cached.resolved || cached.field != control->dataField()) {
            cached.field = control->dataField();
            cached.column = cached.field.isEmpty() ? -1 : pipeline->columnIndex(cached.field);
            cached.resolved = true;
        }
        return cached.column;
    }

    QVariant valueOf(const ReportControl* control, int row)
    {
        const int column = columnOf(control);
        if (column < 0 || row < 0)
            return QVariant();
        return m_report.pipeline()->value(row, column);
    }

private:
    enum class State
    {
        Begin,
        Rows,
        Done
    };

    struct Sum
    {
        const ReportControl* control = nullptr;
        double total = 0;
        bool resolved = false;
        QString resetGroup;       // as last looked up
        std::vector<char> resets; // by group: whether its break resets the sum
    };

    // Whether the break of `group` resets the sum; the groups are looked up again only when the
    // control names another.
    bool resetBy(Sum& sum, int group)
    {
        const QString& name = sum.control->resetGroup();
        if (!sum.resolved || name != sum.resetGroup) {
            const auto& groups = m_report.groups();
            sum.resets.assign(groups.size(), 0);
            for (std::size_t g = 0; g < groups.size(); ++g)
                sum.resets[g] = !name.isEmpty() && groups[g]->name().compare(name, Qt::CaseInsensitive) == 0;
            sum.resetGroup = name;
            sum.resolved = true;
        }
        return group >= 0 && group < static_cast<int>(sum.resets.size()) && sum.resets[group];
    }

    struct Column
    {
        QString field;
        int column = -1;
        bool resolved = false;
    };

    // Recurses into children, so sums inside regions are collected too.
    void collectSums(const ReportControl& control)
    {
        if (control.kind() == ControlKind::Sum) {
            Sum sum;
            sum.control = &control;
            m_sums.push_back(std::move(sum));
        }
        for (const auto& child : control.children())
            collectSums(*child);
    }

    void collectSums(const ReportBand& band)
    {
        for (const auto& control : band.controls())
            collectSums(*control);
    }

    void collectSums()
    {
        collectSums(m_report.title());
        collectSums(m_report.pageHeader());
        collectSums(m_report.detail());
        collectSums(m_report.pageFooter());
        collectSums(m_report.summary());
        for (const auto& group : m_report.groups()) {
            collectSums(group->header());
            collectSums(group->footer());
        }
    }

    // Called only when a pipeline exists. A break field naming no column gives a null key for
    // every row, so that group never breaks after the first row.
    QVariant keyOf(int group, int row)
    {
        ReportPipeline* pipeline = m_report.pipeline();
        const QString& field = m_report.groups()[group]->breakField();
        auto& cached = m_breakColumns[group];
        if (!cached.resolved || cached.field != field) {
            cached.field = field;
            cached.column = pipeline->columnIndex(field);
            cached.resolved = true;
        }
        return cached.column < 0 ? QVariant() : pipeline->value(row, cached.column);
    }

    // Runs a three-state machine: Begin queues the title, Rows queues the tasks of one row per
    // call, and Done ends the sequence. Without a pipeline, the title, one detail with row -1 and
    // the summary are all there is.
    void refill()
    {
        const int groups = static_cast<int>(m_report.groups().size());
        ReportPipeline* pipeline = m_report.pipeline();
        if (m_state == State::Begin) {
            m_tasks.push_back({Task::Title, -1, -1});
            m_state = State::Rows;
            m_breakColumns.assign(groups, Column());
            if (!pipeline) {
                m_tasks.push_back({Task::Detail, -1, -1});
                m_tasks.push_back({Task::Summary, -1, -1});
                m_state = State::Done;
            }
            return;
        }
        const int row = m_nextRow;
        // After the last row, footers close the innermost group first, on the last row, then the
        // summary follows. With no rows at all, only the summary is queued, with row -1.
        if (!pipeline->rowExists(row)) {
            if (row > 0)
                for (int g = groups - 1; g >= 0; --g)
                    m_tasks.push_back({Task::GroupFooter, g, row - 1});
            m_tasks.push_back({Task::Summary, -1, row > 0 ? row - 1 : -1});
            m_state = State::Done;
            return;
        }
        // Row 0 opens every group. After that, the first group whose key changed breaks, along
        // with every deeper one. Example: with three groups and a change in group 1, the tasks are
        // footers 2 and 1 on the previous row, then headers 1 and 2 on this row, then the detail.
        int breakLevel = row == 0 ? 0 : groups;
        std::vector<QVariant> keys(groups);
        for (int g = 0; g < groups; ++g) {
            keys[g] = keyOf(g, row);
            if (row > 0 && breakLevel == groups && keys[g] != m_keys[g])
                breakLevel = g;
        }
        if (row > 0)
            for (int g = groups - 1; g >= breakLevel; --g)
                m_tasks.push_back({Task::GroupFooter, g, row - 1});
        for (int g = breakLevel; g < groups; ++g)
            m_tasks.push_back({Task::GroupHeader, g, row});
        m_tasks.push_back({Task::Detail, -1, row});
        m_keys = std::move(keys);
        ++m_nextRow;
    }

    Report& m_report;
    double m_xOffset;
    State m_state = State::Begin;
    std::deque<Task> m_tasks;
    int m_nextRow = 0;
    int m_lastRow = -1;
    std::vector<QVariant> m_keys;
    std::vector<bool> m_open;
    std::vector<Column> m_breakColumns;
    std::vector<Sum> m_sums;
    std::unordered_map<const ReportControl*, Column> m_columns;
};

} // namespace

// Besides paginating, Impl serves TextFitter with font measurements by document font index.
class Paginator::Impl : private TextFitter::Fonts
{
public:
    Impl(Report& report, ReportDocument& document) : m_report(report), m_document(document)
    {
        // The 1x1 reference image exists only to give font metrics and text layout the 1200 dpi
        // resolution.
        m_reference = QImage(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
        m_reference.setDotsPerMeterX(dotsPerMeter);
        m_reference.setDotsPerMeterY(dotsPerMeter);
        m_sources.push_back(std::make_unique<BandSource>(report, 0.0));
        m_main = m_sources.front().get();
    }

    bool isFinished() const { return m_finished; }

    // Each call builds one page in a fixed order. It lays out the page header with the row of the
    // page's first detail, reserves the footer, and reprints open group headers. It then places
    // queued bands until the breaker ends the page, and adds the footer with the last main row
    // placed.
    bool nextPage()
    {
        if (m_finished)
            return false;
        const PageSetup& setup = m_report.pageSetup();
        const QMarginsF margins = setup.margins();
        const double pageHeight = setup.pageSize().height();
        m_page.clear();
        releaseFinishedChildren();

        double y = margins.top();
        if (auto header = layoutFixedBand(m_report.pageHeader(), rowOfFirstLine())) {
            m_page.append(header->items, margins.left(), y);
            y += header->height;
        }
        ReportBand& footerBand = m_report.pageFooter();
        // Reserves the footer's design height, taken before its beforePrint runs.
        const double footerHeight = footerBand.isVisible() && !footerBand.isEmpty() ? footerBand.height() : 0;
        const double bottom = pageHeight - margins.bottom() - footerHeight;
        // The room an otherwise empty page gives its bands, which PageBreaker weighs against the
        // space left.
        const double pageBody = bottom - y;
        if (BandImage* first = peek(0))
            y += reprintGroupHeaders(*first, margins.left(), y);

        bool hasBody = false;
        bool pageEnds = false;
        while (BandImage* next = peek(0)) {
            const double space = bottom - y;
            // The chain's flows carry each band's current height, so a band already split is
            // judged by its remaining part.
            switch (PageBreaker::decide(chainAhead(), space, pageBody, hasBody)) {
            case PageBreaker::Decision::NextPage:
                pageEnds = true;
                break;
            case PageBreaker::Decision::Split:
                // Places the top part of a split band and ends the page; the rest waits at the
                // front of the queue. When nothing fits above the cut on a page that already has
                // bands, the page ends. On an empty page, the band is placed whole below.
                if (splitFront(space)) {
                    place(*m_queue.front(), margins.left(), y);
                    m_queue.pop_front();
                    pageEnds = true;
                } else {
                    pageEnds = hasBody; // else it stands whole on its own page
                }
                break;
            case PageBreaker::Decision::Place:
                break;
            }
            if (pageEnds)
                break;
            place(*next, margins.left(), y);
            y += next->height;
            hasBody = true;
            // The sub-report starts only once its band is placed, so its bands are read into the
            // queue after it.
            std::unique_ptr<BandImage> placed = std::move(m_queue.front());
            m_queue.pop_front();
            if (placed->subReport)
                startSubReport(*placed->subReport, placed->xOffset);
        }

        if (auto footer = layoutFixedBand(footerBand, m_placedMainRow))
            m_page.append(footer->items, margins.left(), pageHeight - margins.bottom() - footerHeight);
        // The last page comes when every source is drained and nothing waits to be placed.
        const bool last = m_queue.empty() && m_sources.empty();
        if (last) {
            m_finished = true;
            m_document.setComplete(true);
        }
        m_document.addPage(m_page);
        return true;
    }

private:
    // Drops finished sub-report sources once none of their images is still queued, since queued
    // images point at their source.
    void releaseFinishedChildren()
    {
        const auto queued = [this](const std::unique_ptr<BandSource>& source) {
            return std::any_of(m_queue.begin(), m_queue.end(),
                               [&source](const auto& image) { return image->source == source.get(); });
        };
        m_finishedChildren.erase(
            std::remove_if(m_finishedChildren.begin(), m_finishedChildren.end(),
                           [&queued](const std::unique_ptr<BandSource>& source) { return !queued(source); }),
            m_finishedChildren.end());
    }

    // The queued band at `index`, laid out ahead when needed; nullptr past the end. Bands after a
    // sub-report are not read ahead: they come from the sub-report, which starts when placed.
    BandImage* peek(std::size_t index)
    {
        // Stops reading ahead at a queued band that holds a sub-report, whose child source does
        // not exist until that band is placed.
        while (m_queue.size() <= index) {
            if (!m_queue.empty() && m_queue.back()->subReport)
                return nullptr;
            std::unique_ptr<BandImage> image = nextImage();
            if (!image)
                return nullptr;
            m_queue.push_back(std::move(image));
        }
        return m_queue[index].get();
    }

    // The main report's row that the page's first detail line prints, so that data fields of the
    // page header show it (looked up a few bands ahead; else the last row printed).
    int rowOfFirstLine()
    {
        // Peeking lays up to eight bands out now, running their beforePrint events early. They are
        // then queued and placed as laid out.
        constexpr std::size_t kLookAhead = 8;
        for (std::size_t i = 0; i < kLookAhead; ++i) {
            BandImage* image = peek(i);
            if (!image)
                break;
            if (image->source == m_main && image->task.row >= 0)
                return image->task.row;
        }
        return m_placedMainRow;
    }

    // Remembers the main report's last placed row, for the page footer's data fields.
    void place(const BandImage& image, double left, double y)
    {
        m_page.append(image.items, left + image.xOffset, y);
        if (image.source == m_main && image.task.row >= 0)
            m_placedMainRow = image.task.row;
    }

    // The front band and the bands laid out after it as far as its kept chain reaches (group
    // headers with what follows down to the first line, group footers with the line before).
    std::vector<const BandFlow*> chainAhead()
    {
        // Builds the chain starting from the front band. A band whose flow keeps it with the next
        // one, or a next band of the same source that keeps with its previous one, extends the
        // chain. Example: header, header, detail gives a chain of three. The first band of another
        // source is included, and it ends the chain.
        std::vector<const BandFlow*> ahead;
        BandImage* front = peek(0);
        for (std::size_t i = 0; BandImage* image = peek(i); ++i) {
            image->flow.height = image->height;
            image->flow.startsNewSource = image->source != front->source;
            ahead.push_back(&image->flow);
            if (i > 0 && image->flow.startsNewSource)
                break;
            BandImage* following = peek(i + 1);
            if (!following || !(image->flow.keepWithNext ||
                                (following->flow.keepWithPrevious && following->source == front->source)))
                break;
        }
        return ahead;
    }

    // Cuts the front band where `space` ends; the rest is queued after it. False when nothing
    // of it can stay above the cut.
    bool splitFront(double space)
    {
        // The rest inherits the front band's source, task and openBefore, so the next page can
        // reprint the same open groups. Its flow is cleared, and the front no longer keeps with
        // it, so the split is not treated as a chain again.
        BandImage& front = *m_queue.front();
        auto rest = std::make_unique<BandImage>();
        const double cut = front.items.splitAt(space, rest->items);
        if (cut <= 0)
            return false;
        rest->height = front.height - cut;
        rest->xOffset = front.xOffset;
        rest->source = front.source;
        rest->task = front.task;
        rest->openBefore = front.openBefore;
        rest->continuation = true;
        rest->flow = BandFlow{};
        front.flow.keepWithNext = false;
        // A sub-report moves to the part that now contains it, with its top raised by the cut and
        // held at 0 or more. Example: a top of 120 with a cut at 80 gives 40.
        if (front.subReport) {
            rest->subReport = front.subReport;
            rest->subReportTop = std::max(0.0, front.subReportTop - cut);
            front.subReport = nullptr;
        }
        front.height = cut;
        m_queue.insert(m_queue.begin() + 1, std::move(rest));
        return true;
    }

    // Prints again, at the top of a page, the headers of the groups that go on from the previous
    // page and ask for it; returns the height used.
    double reprintGroupHeaders(const BandImage& first, double left, double y)
    {
        // Reprints use the groups that were open before the page's first band. A band without a
        // row takes the source's last row given out.
        BandSource* source = first.source;
        if (!source)
            return 0;
        Report& report = source->report();
        const int row = first.task.row >= 0 ? first.task.row : source->currentRow();
        double used = 0;
        const auto& groups = report.groups();
        for (std::size_t g = 0; g < groups.size() && g < first.openBefore.size(); ++g) {
            if (!groups[g]->reprintOnNewPage() || !first.openBefore[g])
                continue;
            ReportBand& band = groups[g]->header();
            // The row is set before beforePrint, so the event sees the row the header reprints
            // for.
            report.setCurrentRow(row);
            if (band.beforePrint())
                band.beforePrint()();
            if (!band.isVisible() || band.isEmpty())
                continue;
            BandImage image;
            layoutBand(band, source, row, image);
            image.subReport = nullptr;
            const double part = groups[g]->reprintHeight();
            // A positive reprint height shows only the top of the header, cut at or above it where
            // no text or image is split. Example: a 30 mm header with a reprint height of 12
            // prints only the part above the cut splitAt returns.
            if (part > 0 && part < image.height) {
                PageDisplayList below;
                const double cut = image.items.splitAt(part, below);
                if (cut > 0)
                    image.height = cut;
            }
            m_page.append(image.items, left + source->xOffset(), y + used);
            used += image.height;
        }
        return used;
    }

    // Page header and footer are laid out against the main source, so their data fields and sums
    // read the main report.
    std::unique_ptr<BandImage> layoutFixedBand(ReportBand& band, int row)
    {
        m_report.setCurrentRow(row);
        if (band.beforePrint())
            band.beforePrint()();
        if (!band.isVisible() || band.isEmpty())
            return nullptr;
        auto image = std::make_unique<BandImage>();
        layoutBand(band, m_main, row, *image);
        return image;
    }

    // The source on top of the stack is read first. A finished source is popped: the main one is
    // moved to m_finishedMain so m_main stays valid, and a child one to m_finishedChildren while
    // queued images may still point at it.
    std::unique_ptr<BandImage> nextImage()
    {
        while (!m_sources.empty()) {
            BandSource& source = *m_sources.back();
            Task task;
            if (!source.pull(task)) {
                if (m_sources.size() == 1)
                    m_finishedMain = std::move(m_sources.back());
                else
                    m_finishedChildren.push_back(std::move(m_sources.back()));
                m_sources.pop_back();
                continue;
            }
            // Sums accumulate, and open groups and resets update, even when the band is hidden or
            // empty and gives no image. The loop then moves to the next task.
            if (task.type == Task::Detail)
                source.accumulate(task.row);
            ReportBand& band = source.bandOf(task);
            std::unique_ptr<BandImage> image;
            source.report().setCurrentRow(task.row);
            if (band.beforePrint())
                band.beforePrint()();
            if (band.isVisible() && !band.isEmpty()) {
                image = std::make_unique<BandImage>();
                image->xOffset = source.xOffset();
                image->source = &source;
                image->task = task;
                // The snapshot is taken before markOpen, so it holds the groups open before this
                // band.
                image->openBefore = source.openGroups();
                // A group header stays with what follows it, and a group footer with the band
                // before it.
                image->flow.keepWithNext = task.type == Task::GroupHeader;
                image->flow.keepWithPrevious = task.type == Task::GroupFooter;
                layoutBand(band, &source, task.row, *image);
            }
            source.markOpen(task);
            if (task.type == Task::GroupFooter)
                source.resetSums(task.group);
            if (image)
                return image;
        }
        return nullptr;
    }

    void startSubReport(const ReportControl& control, double parentOffset)
    {
        // The child's row is -1 when its beforePrint runs. Its source goes on top of the stack, so
        // its bands come before the parent's remaining ones, shifted by the parent's offset plus
        // the control's left.
        Report* child = control.childReport();
        if (!child)
            return;
        child->setCurrentRow(-1);
        if (child->beforePrint())
            child->beforePrint()();
        m_sources.push_back(std::make_unique<BandSource>(*child, parentOffset + control.left()));
    }

    FontInfo& fontInfo(const QFont& font)
    {
        // Fonts are keyed by QFont::key(). m_fontsByIndex also maps the document's index back to
        // the same entry.
        const QString key = font.key();
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
        {
            it = m_fonts.try_emplace(key, m_document.fontIndex(font), font, &m_reference).first;
            const auto index = static_cast<std::size_t>(it->second.index);
            if (m_fontsByIndex.size() <= index)
                m_fontsByIndex.resize(index + 1, nullptr);
            m_fontsByIndex[index] = &it->second;
        }
        return it->second;
    }

    FontInfo& fontOf(const ReportControl& control)
    {
        auto& cached = m_controlFonts[&control];
        // The font is looked up again when the control's font no longer compares equal to the
        // cached copy.
        if (!cached.second || !(cached.first == control.font())) {
            cached.first = control.font();
            cached.second = &fontInfo(control.font());
        }
        return *cached.second;
    }

    QString textOf(const ReportControl& control, BandSource* source, int row)
    {
        switch (control.kind()) {
        case ControlKind::Label:
        case ControlKind::Memo:
            return control.caption();
        case ControlKind::DataText:
        case ControlKind::DataMemo:
            return source
                       ? DisplayFormat::formatValue(source->valueOf(&control, row), control.displayFormat())
                       : QString();
        case ControlKind::Sum: {
            const double total = source ? source->total(&control) : 0.0;
            return DisplayFormat::formatNumber(total, control.displayFormat());
        }
        case ControlKind::SystemVariable:
            switch (control.systemVariable()) {
            case SystemVariable::PrintDateTime:
                return DisplayFormat::formatDateTime(m_document.printDateTime(),
                                                     control.displayFormat().isEmpty()
                                                         ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                         : control.displayFormat());
            case SystemVariable::PrintDate:
                return DisplayFormat::formatDateTime(m_document.printDateTime(),
                                                     QStringLiteral("dd/mm/yyyy"));
            case SystemVariable::PrintTime:
                return DisplayFormat::formatDateTime(m_document.printDateTime(), QStringLiteral("hh:nn:ss"));
            default:
                return QString();
            }
        default:
            return QString();
        }
    }

    FontInfo& fontAt(int index)
    {
        const auto i = static_cast<std::size_t>(index);
        FontInfo* info = i < m_fontsByIndex.size() ? m_fontsByIndex[i] : nullptr;
        // An index not yet seen is resolved through the document's font at that index.
        return info ? *info : fontInfo(m_document.font(index));
    }

    double pointSize(int font) override { return fontAt(font).font.pointSizeF(); }
    int resized(int font, double points) override
    {
        // Shrinking goes in half-point steps from the same few fonts: each size is looked up once.
        const std::int64_t key = (std::int64_t(font) << 32) | std::uint32_t(std::llround(points * 1000));
        auto it = m_resized.find(key);
        if (it != m_resized.end())
            return it->second;
        QFont f = fontAt(font).font;
        f.setPointSizeF(points);
        const int index = fontInfo(f).index;
        m_resized.emplace(key, index);
        return index;
    }
    double width(int font, const QString& text) override { return fontAt(font).measure.width(text) * kMmPerPixel; }
    double ascent(int font) override { return fontAt(font).ascent; }
    double lineHeight(int font) override { return fontAt(font).lineHeight; }

    // Places one line of text in its box, appending to `out`. The text's width is measured only
    // where it is used: to align it, or to learn whether a left-aligned text reaches past its box
    // (not when it is allowed to, nor when even its widest glyphs could not).
    void placeText(const ReportControl& control, FontInfo& font, const QString& text, double left, double top,
                   double height, PageDisplayList& out)
    {
        DisplayText item{};
        item.x = static_cast<float>(left);
        item.y = static_cast<float>(top);
        item.width = static_cast<float>(control.width());
        item.height = static_cast<float>(height);
        item.font = static_cast<std::uint16_t>(font.index);
        item.kind = DisplayText::Plain;
        const Qt::Alignment align = control.alignment();
        const bool aligned = align & (Qt::AlignRight | Qt::AlignHCenter);
        const ControlKind kind = control.kind();
        // Values and labels are kept whole (TextFitter) when they come within the gap of their
        // box's edge; descriptive texts of a fixed box are cut at it, as are memo lines.
        const bool keptWhole = (kind == ControlKind::DataText || kind == ControlKind::Sum ||
                                kind == ControlKind::Label) &&
                               !text.isEmpty() && (control.autoSize() || !TextFitter::isDescriptive(text));
        const double limit = keptWhole ? control.width() - TextFitter::kGapMm : control.width();
        // Letter count times the widest glyph is an upper bound on the width. Example: 10
        // characters with a 2 mm widest glyph cannot pass a limit of 20 mm or more, so nothing is
        // measured.
        const bool mayPass = (keptWhole || !control.autoSize()) && text.size() * font.widestGlyph > limit;
        double textX = left;
        if (aligned || mayPass) {
            const double textWidth = font.measure.width(text) * kMmPerPixel;
            if (align & Qt::AlignRight)
                textX = left + control.width() - textWidth;
            else if (align & Qt::AlignHCenter)
                textX = left + (control.width() - textWidth) / 2;
            // A whole-kept text past its limit goes to TextFitter by the index it is about to take
            // in out.texts(): labels wrap, and values get an ellipsis. Any other overflow in a
            // fixed box is clipped at draw time.
            if (keptWhole && textWidth > limit + 1e-6)
                m_candidates.push_back({out.texts().size(), textWidth, align,
                                        kind == ControlKind::Label ? TextFitter::Overflow::Wrap
                                                                   : TextFitter::Overflow::Ellipsis});
            else if (!control.autoSize() && textWidth > control.width() + 1e-6)
                item.flags |= DisplayText::Clip;
        }
        // Print-date and time texts are moved into the printable area when drawn.
        if (control.kind() == ControlKind::SystemVariable)
            item.flags |= DisplayText::KeepInside;
        item.textX = static_cast<float>(textX);
        out.addText(item, text);
    }

    // Page numbers are known only when the page is drawn, so the item stores no text. Its
    // alignment is kept as flags, and its height is one line of its font.
    void placeDeferred(const ReportControl& control, const FontInfo& font, double left, double top,
                       PageDisplayList& out)
    {
        DisplayText item{};
        item.x = static_cast<float>(left);
        item.y = static_cast<float>(top);
        item.width = static_cast<float>(control.width());
        item.height = static_cast<float>(font.lineHeight);
        item.textX = item.x;
        item.font = static_cast<std::uint16_t>(font.index);
        switch (control.systemVariable()) {
        case SystemVariable::PageNumber:
            item.kind = DisplayText::PageNumber;
            break;
        case SystemVariable::PageCount:
            item.kind = DisplayText::PageCount;
            break;
        default:
            item.kind = DisplayText::PageNoDesc;
            break;
        }
        item.flags |= DisplayText::KeepInside;
        if (control.alignment() & Qt::AlignRight)
            item.flags |= DisplayText::AlignRight;
        else if (control.alignment() & Qt::AlignHCenter)
            item.flags |= DisplayText::AlignCenter;
        out.addText(item, QString());
    }

    QStringList memoLines(const QString& text, FontInfo& font, double width, bool wrap)
    {
        QString normalized = text;
        // CRLF and lone CR both become LF before the text is split into paragraphs.
        normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
        if (!wrap)
            return paragraphs;
        QStringList lines;
        const double widthPx = width / kMmPerPixel;
        for (const QString& paragraph : paragraphs) {
            // A paragraph that fits, or an empty one, is a line as it stands. Only longer ones go
            // through QTextLayout, which breaks at word boundaries or, failing that, anywhere;
            // each resulting line is trimmed.
            if (paragraph.isEmpty() || font.measure.width(paragraph) <= widthPx) {
                lines << paragraph;
                continue;
            }
            QTextLayout layout(paragraph, font.font, &m_reference);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(widthPx);
                lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
        }
        return lines;
    }

    Placed layoutControl(const ReportControl& control, BandSource* source, int row, double originX,
                         double originY, const QHash<QString, Placed>& placed, BandImage& image)
    {
        const double designTop = originY + control.top();
        double top = designTop;
        const QString& anchor = control.shiftRelativeTo();
        // Anchors are found by upper-cased name among controls laid out earlier in the same band
        // or region. Example: an anchor designed to end at 20 that ended at 35, with a control
        // designed at 22, puts the control at 37. If the anchor is hidden, the control shifts from
        // the anchor's top instead.
        if (!anchor.isEmpty()) {
            auto it = placed.constFind(anchor.toUpper());
            if (it != placed.constEnd()) {
                const double gap = designTop - it->designBottom;
                top = (it->visible ? it->bottom : it->top) + gap;
            }
        }
        const double left = originX + control.left();
        double designHeight = control.height();
        if (!control.isVisible())
            return {designTop, designTop + designHeight, top, top, false};

        PageDisplayList& out = image.items;
        double height = designHeight;
        switch (control.kind()) {
        case ControlKind::Label:
        case ControlKind::DataText:
        case ControlKind::Sum:
        case ControlKind::SystemVariable: {
            FontInfo& font = fontOf(control);
            // A height of zero or less means one line of the control's font.
            if (designHeight <= 0)
                designHeight = height = font.lineHeight;
            const SystemVariable v = control.systemVariable();
            if (control.kind() == ControlKind::SystemVariable &&
                (v == SystemVariable::PageNumber || v == SystemVariable::PageCount ||
                 v == SystemVariable::PageNoDesc))
                placeDeferred(control, font, left, top, out);
            else
                placeText(control, font, textOf(control, source, row), left, top, height, out);
            break;
        }
        case ControlKind::Memo:
        case ControlKind::DataMemo: {
            FontInfo& font = fontOf(control);
            const QString text = textOf(control, source, row);
            const QStringList lines =
                text.isEmpty() ? QStringList() : memoLines(text, font, control.width(), control.wordWrap());
            if (designHeight <= 0)
                designHeight = font.lineHeight;
            const double contentHeight = lines.size() * font.lineHeight;
            // A stretching memo grows to all its lines. A fixed one prints only the whole lines
            // that fit: a 10 mm box with 4 mm lines shows 2.
            height = control.stretch() ? std::max(designHeight, contentHeight) : designHeight;
            const int fitting = control.stretch() ? static_cast<int>(lines.size())
                                                  : static_cast<int>((height + 1e-6) / font.lineHeight);
            for (int i = 0; i < std::min<int>(fitting, static_cast<int>(lines.size())); ++i)
                placeText(control, font, lines[i], left, top + i * font.lineHeight, font.lineHeight, out);
            break;
        }
        case ControlKind::Line: {
            const double weight = mmFromPoints(control.lineWeight());
            // Horizontal unless the control has no width and a positive height. The stroke is
            // offset by half its weight, so its edge lies on the control's top or left.
            if (control.width() > 0 || designHeight <= 0) {
                const double y = top + weight / 2;
                out.addLine({static_cast<float>(left), static_cast<float>(y),
                             static_cast<float>(left + control.width()), static_cast<float>(y),
                             static_cast<float>(weight)});
                if (designHeight <= 0)
                    designHeight = height = weight;
            } else {
                const double x = left + weight / 2;
                out.addLine({static_cast<float>(x), static_cast<float>(top), static_cast<float>(x),
                             static_cast<float>(top + designHeight), static_cast<float>(weight)});
            }
            break;
        }
        case ControlKind::Image:
            placeImage(control, left, top, out);
            break;
        case ControlKind::Region: {
            QHash<QString, Placed> inner;
            const bool anchored = anyAnchored(control.children());
            double growth = 0;
            double innerBottom = top;
            for (const auto& child : control.children()) {
                // Children are laid out from the region's corner, with their own set of anchor
                // names.
                const Placed p = layoutControl(*child, source, row, left, top, inner, image);
                if (anchored)
                    inner.insert(child->name().toUpper(), p);
                if (p.visible) {
                    growth = std::max(growth, p.bottom - p.designBottom);
                    innerBottom = std::max(innerBottom, p.bottom);
                }
            }
            // A stretching region grows by its children's largest growth. innerBottom lets
            // layoutBand keep room for children lying below the band's height.
            if (control.stretch())
                height = designHeight + growth;
            Placed region{designTop, designTop + designHeight, top, top + height, true};
            region.innerBottom = innerBottom;
            return region;
        }
        case ControlKind::SubReport:
            // Only the band's first sub-report counts. The control takes no height, and layoutBand
            // ends the band at its top.
            if (!image.subReport) {
                image.subReport = &control;
                image.subReportTop = top;
            }
            height = 0;
            break;
        }
        return {designTop, designTop + designHeight, top, top + height, true};
    }

    void placeImage(const ReportControl& control, double left, double top, PageDisplayList& out)
    {
        const QImage& picture = control.picture();
        if (picture.isNull())
            return;
        const QRectF box(left, top, control.width(), control.height());
        // Natural size in millimetres is pixels times 1000 over dots per metre. Example: 300 px at
        // 11811 dots per metre is about 25.4 mm. The box is also the clip.
        QSizeF natural(picture.width() * 1000.0 / std::max(1, picture.dotsPerMeterX()),
                       picture.height() * 1000.0 / std::max(1, picture.dotsPerMeterY()));
        QSizeF size = natural;
        if (control.imageStretch())
            size = control.keepAspectRatio() ? natural.scaled(box.size(), Qt::KeepAspectRatio) : box.size();
        QPointF corner = box.topLeft();
        if (control.imageCenter())
            corner = box.center() - QPointF(size.width() / 2, size.height() / 2);
        out.addImage({QRectF(corner, size), box, m_document.imageIndex(picture)});
    }

    // Whether any of the controls is placed below another; only then are their places looked up.
    template <typename Controls> static bool anyAnchored(const Controls& controls)
    {
        return std::any_of(controls.begin(), controls.end(),
                           [](const auto& control) { return !control->shiftRelativeTo().isEmpty(); });
    }

    static double contentBottom(const PageDisplayList& items)
    {
        // Includes half of each line's weight, and images by their clip box.
        double bottom = 0;
        for (const DisplayText& t : items.texts())
            bottom = std::max(bottom, double(t.y + t.height));
        for (const DisplayLine& l : items.lines())
            bottom = std::max(bottom, double(std::max(l.y1, l.y2) + l.weight / 2));
        for (const DisplayImage& i : items.images())
            bottom = std::max(bottom, i.clip.bottom());
        return bottom;
    }

    void layoutBand(ReportBand& band, BandSource* source, int row, BandImage& image)
    {
        m_candidates.clear();
        QHash<QString, Placed> placed;
        const bool anchored = anyAnchored(band.controls());
        double growth = 0;
        double regionBottom = 0;
        for (const auto& control : band.controls()) {
            const Placed p = layoutControl(*control, source, row, 0.0, 0.0, placed, image);
            if (anchored)
                placed.insert(control->name().toUpper(), p);
            if (p.visible)
                growth = std::max(growth, p.bottom - p.designBottom);
            // A region whose lines reach below the band's height keeps its own room below them.
            if (p.visible && control->kind() == ControlKind::Region && p.innerBottom > band.height() + 1e-6)
                regionBottom = std::max(regionBottom, p.bottom);
        }
        if (!m_candidates.empty()) {
            const double offset = source ? source->xOffset() : 0.0;
            // The fitter's bounds are the printable width expressed in band coordinates, shifted
            // back by the sub-report's x offset.
            TextFitter(*this, -offset, m_report.pageSetup().printableWidth() - offset)
                .fit(image.items, m_candidates);
            m_candidates.clear();
        }
        // A band of dynamic height grows by its controls' largest growth and is at least as tall
        // as what it prints. A band holding a sub-report ends at that sub-report's top.
        image.height = band.height() + (band.dynamicHeight() ? growth : 0.0);
        if (band.dynamicHeight()) // and always tall enough for what it prints
            image.height = std::max({image.height, contentBottom(image.items), regionBottom});
        if (image.subReport)
            image.height = image.subReportTop;
    }

    Report& m_report;
    ReportDocument& m_document;
    QImage m_reference;
    std::vector<std::unique_ptr<BandSource>> m_sources;
    BandSource* m_main = nullptr; // kept alive by m_sources, then m_finishedMain
    std::unique_ptr<BandSource> m_finishedMain;
    // Sub-reports read to their end while bands of theirs still wait in the queue (read ahead
    // for the page header's row): the page that takes those bands may reprint their headers.
    std::vector<std::unique_ptr<BandSource>> m_finishedChildren;
    int m_placedMainRow = -1;                       // the main report's last row placed on a page
    std::deque<std::unique_ptr<BandImage>> m_queue; // laid out, not yet placed
    PageDisplayList m_page;
    bool m_finished = false;
    // Node-based, so the FontInfo pointers cached per control stay valid as fonts are added.
    std::unordered_map<QString, FontInfo> m_fonts;
    std::unordered_map<const ReportControl*, std::pair<QFont, FontInfo*>> m_controlFonts;
    std::vector<FontInfo*> m_fontsByIndex;            // by the document's font index
    std::unordered_map<std::int64_t, int> m_resized;  // (font index, size in thousandths of a point)
    std::vector<TextFitter::Candidate> m_candidates; // of the band being laid out
};

Paginator::Paginator(Report& report, ReportDocument& document)
    : m_impl(std::make_unique<Impl>(report, document))
{}

Paginator::~Paginator() = default;

bool Paginator::nextPage()
{
    return m_impl->nextPage();
}

bool Paginator::isFinished() const
{
    return m_impl->isFinished();
}

} // namespace zarno::report
