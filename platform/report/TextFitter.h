#pragma once
// Keeps every value of a band whole on its line. The paginator lays a band's controls out, then
// hands over the texts that came closer than kGapMm to an edge of their box (or passed it):
//
// 1. Such a text first takes the free space beside its box on the side its alignment leaves open
//    (a right-aligned number grows to the left, a left-aligned one to the right, a centred one
//    to both sides), as far as nothing else is printed there on that line less kGapMm (a label
//    kLabelGapMm), and never past the printable width.
// 2. When that is not enough, its font shrinks in kStepPoints steps, its baseline kept, down to
//    kFloorPoints (a font already smaller than that is not shrunk).
// 3. When a value (not a label) does not fit even at the floor and the text that bounds its room is a value
//    too (not a name or description), that one is set at the floor as well, so that both fit.
// 4. A value still too wide at the floor is cut with an ellipsis on the cut side ("…1.624,000"),
//    so that it never reads as a whole, different number; a label is wrapped onto further lines
//    at the floor size, inside the space found in step 1, where those lines find nothing printed
//    below it (else it is cut with an ellipsis too).
//
// Only texts near or past their box's edges come here, so the usual band costs nothing more;
// widths of neighbours are measured only when they stand within reach. Lengths in millimetres.

#include "PageDisplayList.h"

#include <Qt>
#include <cstddef>
#include <vector>

namespace zarno::report {

class TextFitter
{
public:
    static constexpr double kGapMm = 1.0;       // beside a value
    static constexpr double kLabelGapMm = 0.25; // beside a label ("Cliente: 1031 - Nome")
    static constexpr double kFloorPoints = 6.0;
    static constexpr double kStepPoints = 0.5;

    // The fonts of the document, by their index in it.
    class Fonts
    {
    public:
        virtual ~Fonts() = default;
        virtual double pointSize(int font) = 0;
        virtual int resized(int font, double points) = 0; // the same face at another size
        virtual double width(int font, const QString& text) = 0;
        virtual double ascent(int font) = 0;
        virtual double lineHeight(int font) = 0;
    };

    enum class Overflow
    {
        Ellipsis, // values
        Wrap      // labels
    };

    struct Candidate
    {
        std::size_t item;   // index into the band's texts
        double textWidth;   // at the item's font
        Qt::Alignment align;
        Overflow overflow;
    };

    // `areaLeft`/`areaRight`: the printable width in the band's coordinates.
    TextFitter(Fonts& fonts, double areaLeft, double areaRight);

    void fit(PageDisplayList& band, const std::vector<Candidate>& candidates);

    // Names and descriptions (letters and blanks), which a fixed box may cut; numbers, dates and
    // codes are values.
    static bool isDescriptive(const QString& text);

private:
    struct Span
    {
        double left;
        double right;
    };

    Span freeSpan(const PageDisplayList& band, std::size_t item, Span reach, double gap);
    bool shrinkToFloor(PageDisplayList& band, std::size_t item);
    bool roomBelow(const PageDisplayList& band, std::size_t item, const DisplayText& first, int lines, Span within,
                   double gap);
    double inkWidth(const PageDisplayList& band, std::size_t item);
    Span inkOf(const PageDisplayList& band, std::size_t item);
    void fitOne(PageDisplayList& band, const Candidate& candidate);
    QString withEllipsis(int font, const QString& text, double width, bool cutLeft);
    QStringList wrapped(int font, const QString& text, double width);

    Fonts& m_fonts;
    double m_areaLeft;
    double m_areaRight;
    std::vector<double> m_widths;  // measured text widths by item, negative while unknown
    std::vector<char> m_pending;   // candidates not fitted yet: seen as their box only
    // The texts that bounded the last free span on the left and on the right (-1: none).
    std::ptrdiff_t m_leftBound = -1;
    std::ptrdiff_t m_rightBound = -1;
};

} // namespace zarno::report
