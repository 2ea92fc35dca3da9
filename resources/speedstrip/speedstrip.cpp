#include "speedstrip.h"

#include <QPainter>

#include <array>

namespace korvix {

namespace {

// Every colour the drawing uses; the indexed picture takes exactly these.
constexpr QRgb kSilver = 0xffc0c0c0;
constexpr QRgb kOutline = 0xff000000;
constexpr QRgb kProfileLight = 0xfff8f8f8;
constexpr QRgb kProfile = 0xffe0e0e0;
constexpr QRgb kProfileShade = 0xffa0a0a0;
constexpr QRgb kCap = 0xff606060;
constexpr QRgb kCapLight = 0xff909090;
constexpr QRgb kCarriage = 0xff4670aa;
constexpr QRgb kCarriageLight = 0xff7aa0d2;
constexpr QRgb kCarriageShade = 0xff2c4a78;
constexpr std::array kPalette = {kSilver, kOutline,  kProfileLight, kProfile,       kProfileShade,
                                 kCap,    kCapLight, kCarriage,     kCarriageLight, kCarriageShade};

// Side view inside one frame, in frame pixels (x, y, width, height).
constexpr QRect kProfileBody{14, 26, 122, 18};
constexpr QRect kLeftCap{4, 22, 12, 26};
constexpr QRect kRightCap{134, 22, 12, 26};
constexpr QRect kLeftFoot{2, 48, 16, 4};
constexpr QRect kRightFoot{132, 48, 16, 4};
constexpr int kCarriageWidth = 44;
constexpr int kCarriageTravelStart = kLeftCap.right() + 2;
constexpr int kCarriageTravelEnd = kRightCap.left() - 1 - kCarriageWidth;

// Carriage position of each frame in quarters of the travel: out and back.
constexpr std::array kCarriageQuarter = {0, 1, 2, 3, 4, 3, 2, 1};
static_assert(kCarriageQuarter.size() == kSpeedFrameCount);
static_assert((kCarriageTravelEnd - kCarriageTravelStart) % 4 == 0, "equal steps");

void outlinedBox(QPainter &painter, const QRect &box, QRgb fill)
{
    painter.fillRect(box, QColor::fromRgb(kOutline));
    painter.fillRect(box.adjusted(1, 1, -1, -1), QColor::fromRgb(fill));
}

void hLine(QPainter &painter, int x, int y, int width, QRgb colour)
{
    painter.fillRect(QRect(x, y, width, 1), QColor::fromRgb(colour));
}

void drawProfile(QPainter &painter)
{
    outlinedBox(painter, kProfileBody, kProfile);
    const int x = kProfileBody.left() + 1;
    const int width = kProfileBody.width() - 2;
    // Light on top, shade below, and the two grooves of the extrusion between.
    hLine(painter, x, kProfileBody.top() + 1, width, kProfileLight);
    hLine(painter, x, kProfileBody.top() + 2, width, kProfileLight);
    hLine(painter, x, kProfileBody.top() + 8, width, kProfileShade);
    hLine(painter, x, kProfileBody.top() + 9, width, kOutline);
    hLine(painter, x, kProfileBody.top() + 12, width, kProfileShade);
    hLine(painter, x, kProfileBody.top() + 13, width, kOutline);
    hLine(painter, x, kProfileBody.bottom() - 1, width, kProfileShade);
}

void drawEndCap(QPainter &painter, const QRect &cap, const QRect &foot)
{
    outlinedBox(painter, foot, kCap);
    outlinedBox(painter, cap, kCap);
    hLine(painter, cap.left() + 1, cap.top() + 1, cap.width() - 2, kCapLight);
    // The air port: a threaded bore seen end-on.
    const QPoint port = cap.center() + QPoint(0, 2);
    painter.setPen(QColor::fromRgb(kOutline));
    painter.setBrush(QColor::fromRgb(kSilver));
    painter.drawEllipse(port, 3, 3);
    painter.fillRect(QRect(port - QPoint(1, 1), QSize(3, 3)), QColor::fromRgb(kOutline));
    // The cushioning screw above it.
    outlinedBox(painter, QRect(cap.center().x() - 2, cap.top() + 3, 5, 4), kCapLight);
}

void drawCarriage(QPainter &painter, int left)
{
    // Mounting plate on top, the slide below it reaching into the profile's slot,
    // and a wiper at each end where the carriage meets the sealing band.
    const QRect plate(left, 10, kCarriageWidth, 8);
    const QRect slide(left + 4, 17, kCarriageWidth - 8, 13);
    outlinedBox(painter, slide, kCarriage);
    hLine(painter, slide.left() + 1, slide.bottom() - 1, slide.width() - 2, kCarriageShade);
    outlinedBox(painter, plate, kCarriage);
    hLine(painter, plate.left() + 1, plate.top() + 1, plate.width() - 2, kCarriageLight);
    outlinedBox(painter, QRect(slide.left() - 3, 24, 4, 6), kCarriageShade);
    outlinedBox(painter, QRect(slide.right(), 24, 4, 6), kCarriageShade);
    // Two threaded mounting holes in the plate, drawn as hidden bores.
    for (const int hole : {plate.left() + 10, plate.right() - 10}) {
        painter.fillRect(QRect(hole - 2, plate.top() + 1, 1, plate.height() - 2),
                         QColor::fromRgb(kCarriageShade));
        painter.fillRect(QRect(hole + 2, plate.top() + 1, 1, plate.height() - 2),
                         QColor::fromRgb(kCarriageShade));
    }
}

void drawFrame(QPainter &painter, int carriageQuarter)
{
    drawProfile(painter);
    drawEndCap(painter, kLeftCap, kLeftFoot);
    drawEndCap(painter, kRightCap, kRightFoot);
    const int step = (kCarriageTravelEnd - kCarriageTravelStart) / 4;
    drawCarriage(painter, kCarriageTravelStart + carriageQuarter * step);
}

} // namespace

QImage speedStripImage()
{
    QImage canvas(kSpeedStripWidth, kSpeedFrameHeight, QImage::Format_RGB32);
    canvas.fill(QColor::fromRgb(kSilver));
    {
        // Aliased on purpose: crisp lines on the pixel grid, and no colours
        // beyond the palette below.
        QPainter painter(&canvas);
        for (int frame = 0; frame < kSpeedFrameCount; ++frame) {
            painter.save();
            painter.translate(frame * kSpeedFrameWidth, 0);
            drawFrame(painter, kCarriageQuarter[std::size_t(frame)]);
            painter.restore();
        }
    }
    const QList<QRgb> table(kPalette.begin(), kPalette.end());
    return canvas.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

} // namespace korvix
