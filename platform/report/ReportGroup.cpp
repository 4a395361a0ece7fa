/*
 * Builds a group whose header and footer bands carry the matching kinds.
 */
#include "ReportGroup.h"

namespace zarno::report {

ReportGroup::ReportGroup(const QString& name, const QString& breakField)
    : m_name(name), m_breakField(breakField), m_header(BandKind::GroupHeader), m_footer(BandKind::GroupFooter)
{}

} // namespace zarno::report
