#pragma once

#include <QRect>

#include <span>

namespace korvix {

// The controls on the pages of the selection window's input notebook, as the
// form places them. One table for all six pages; within a page (or a group
// box) the table order of the controls that take the focus is their tab order.
// The controls that enter an input name it by its key.
enum class ControlKind {
    Label,
    Edit,
    CheckBox,
    RadioButton,
    GroupBox,
    Picture,
    Stepper,
    StepEdit,
    Animation
};

struct Placement
{
    const char *name;  // objectName; nullptr for a label nobody refers to
    int page;          // index of the input page
    const char *group; // the group box holding the control, or nullptr
    ControlKind kind;
    QRect rect;                        // relative to the page or group box; a label of width 0
                                       // takes the size of its text
    const char *text;                  // caption, initial text or picture file; of a
                                       // stepper, what its arrows step, as their names say
    int maxLength;                     // edits only; 0 = none
    const char *accessibleName;        // the quantity a field enters, with its unit; what a
                                       // picture is
    const char *input = nullptr;       // key of the load case input the control enters, if any;
                                       // an edit bound to one starts with the input's initial
                                       // text, a stepper takes its steps from the input's row
    int word = 0;                      // radio buttons: index of the choice's word they stand for
    const char *description = nullptr; // pictures: what they show, for a screen reader
};

std::span<const Placement> inputPlacements();

// The input pages in order, with their tab captions.
inline constexpr const char *kInputPageCaptions[] = {"mass",  "forces",   "stroke",
                                                     "speed", "mounting", "other"};

// Where the result pages place their picture and footnote, per family.
struct ResultPagePlacement
{
    int gridHeight;
    QRect picture;
    QPoint footnote;
    const char *pictureDescription; // what the family's picture shows, for a screen reader
};
inline constexpr ResultPagePlacement kResultPages[] = {
    {140, {370, 10, 159, 111}, {376, 128}, "A cylinder of the family: the light, slim profile."},
    {140,
     {370, 10, 180, 130},
     {376, 128},
     "A cylinder of the family: the plain profile with its carriage guided inside it."},
    {140,
     {368, 0, 145, 129},
     {368, 128},
     "A cylinder of the family: a guide rail on the side of the profile."},
    {97,
     {370, 10, 180, 130},
     {376, 128},
     "A cylinder of the family: the carriage runs on rollers along the profile."},
    {97,
     {370, 10, 180, 130},
     {376, 128},
     "A cylinder of the family: a wide guide beside the profile."},
    {81,
     {370, 10, 180, 130},
     {376, 128},
     "A cylinder of the family: two precision rails on a wide base."},
};
inline constexpr QRect kResultGridRect{16, 0, 330, 0}; // height per family, above
inline constexpr QSize kFootnoteSize{222, 16};
inline constexpr const char *kFootnoteText = "*Deflection with x/ centre supports";

} // namespace korvix
