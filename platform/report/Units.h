#pragma once
// Length conversions. The layout model keeps every length in millimetres; layouts designed in
// inches or points convert with these helpers.

namespace zarno::report {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

constexpr double mmFromInches(double inches)
{
    return inches * kMmPerInch;
}
constexpr double inchesFromMm(double mm)
{
    return mm / kMmPerInch;
}
constexpr double mmFromPoints(double points)
{
    return points * kMmPerInch / kPointsPerInch;
}
constexpr double pointsFromMm(double mm)
{
    return mm * kPointsPerInch / kMmPerInch;
}

} // namespace zarno::report
