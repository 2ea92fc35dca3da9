#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

namespace korvix {

// A coordinate of a picture's rectangle: layout units from the left or top
// edge of the page, or from its right or bottom edge.
struct EdgeOffset
{
    double units;
    bool fromFarEdge = false;
};

struct PicturePlacement
{
    const char *fileName;
    EdgeOffset left, top, right, bottom; // right and bottom are exclusive edges
};

// The five pictures of the page, in the order they are drawn.
inline constexpr std::array<PicturePlacement, 5> kPicturePlacements = {{
    {"logo88.bmp", {1031, true}, {0}, {0, true}, {187}},  // word mark, top right corner
    {"isologo1.bmp", {0}, {151, true}, {186}, {0, true}}, // quality mark, bottom left corner
    {"tavon.bmp", {1105, true}, {88, true}, {0, true}, {0, true}}, // footer band
    {"masse2.bmp", {470}, {500}, {1070}, {740}},                   // beside "Mass:"
    {"force.bmp", {470}, {760}, {1270}, {1360}},                   // beside "Forces:"
}};

// The pictures loaded, in the order of kPicturePlacements.
using ReportPictures = std::array<QImage, kPicturePlacements.size()>;

// A picture file that is missing from every folder searched, or is no
// readable bitmap. The text names the file.
class PictureLoadError : public std::runtime_error
{
public:
    explicit PictureLoadError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Where the pictures are looked for, first to last: the current working
// folder, so that a user's own pictures beside the program take precedence,
// then the folder the program installs them in.
QStringList defaultPictureFolders();

// Loads the five pictures, each from the first folder that holds it. Only a
// file missing from every folder is an error; a file that is found but is no
// readable bitmap is an error too, not a reason to look further.
// Throws PictureLoadError at the first picture that fails.
ReportPictures loadReportPictures(const QStringList &folders);

} // namespace korvix
