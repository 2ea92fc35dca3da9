#pragma once

// What the pictures of a model's rating show, as numbers: how much of each
// limit the load case uses, and the cushioning curve with the load case on it.
#include "breakdown.h"

#include <optional>
#include <string>
#include <vector>

namespace korvix {

struct UtilisationBar
{
    std::string name;
    double percent; // of the limit; may lie far beyond 100, or be infinite
    bool overLimit; // past 100 %
    bool rootCause; // the limit that decides the verdict
};

// The five static terms (magnitude of each ratio), the thrust used, the speed
// used (entered speed / v max), the deflection used (deflection / 3 mm) and,
// where a curve ran, the energy used (kinetic energy / what the curve admits).
std::vector<UtilisationBar> utilisationBars(const ModelBreakdown &model);

// "28 %", or "no capacity" where the limit is 0 and something is used of it.
std::string percentText(const UtilisationBar &bar);

// "force along z 28 %; ...; speed 62 %", for those who cannot see the bars.
std::string utilisationText(const std::vector<UtilisationBar> &bars);

struct CurvePoint
{
    double massKg;
    double speedMS;
};

struct CurvePicture
{
    double boreMm = 0;
    double massLimitKg = 0;
    double speedTopMS = 0;          // the top of the speed axis
    std::vector<CurvePoint> curve;  // permissible speed over mass, 0 to the mass limit
    CurvePoint loadCase{};          // the entered mass and speed
    bool loadCaseAdmitted = true;   // on or below the curve, where the curve runs at all
    std::optional<double> searchMS; // the speed search's result, where it ran
};

// None for a model that no cushioning curve limits.
std::optional<CurvePicture> curvePicture(const ModelBreakdown &model);

// "cushioning curve of the 25 mm bore: 1.45 m/s at 10 kg, up to 80 kg; ...".
std::string curvePictureText(const CurvePicture &picture);

} // namespace korvix
