#pragma once

// What single change of the load case would make an unsuitable model fit:
// each value found by rating the changed case with the calculation's own steps
// for that model, every other input as entered.
#include "breakdown.h"

#include <optional>
#include <string>

namespace korvix {

struct FitsIf
{
    // The highest speed the speed field offers (one of its steps, in mm/s) at
    // which the model fits; none where no speed does.
    std::optional<int> speedMmS;
    // The lowest pressure the stepper offers (one of its steps, in bar) at
    // which it fits.
    std::optional<double> pressureBar;
    // A mass below the entered one, of at most three significant digits, at
    // which it fits while one unit of its third digit more does not; none where
    // it does not fit even without a mass.
    std::optional<double> massKg;
    bool cushionedExternally = false; // setting the flag, not set now, makes it fit
    bool guidedExternally = false;
};

// None for a model that fits as entered, or whose load case the calculation
// cannot rate.
std::optional<FitsIf> fitsIf(const LoadCase &inputs, CatalogueSlot at);
// The same for a model of the breakdown of that load case, whose rated values
// give the speed and the pressure at once; each is still confirmed by one rating.
std::optional<FitsIf> fitsIf(const LoadCase &inputs, const ModelBreakdown &model);

// "Would fit: up to 800 mm/s; from 5.9 bar; up to 21.3 kg; with the mass
// cushioned externally", C-locale digits.
std::string wouldFitText(const FitsIf &fits);

// A mass of at most three significant digits as the user would type it.
std::string massText(double kg);

} // namespace korvix
