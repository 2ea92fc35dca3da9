// Developer tool: plays the speed strip in a window so that the drawing and
// the control's stepping can be looked at, and writes the strip to a file.
//
//   animated_demo [--interval <ms>] [--save-strip <file.png>] [--quit-after <ms>]

#include "animate1.h"
#include "speedstrip.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // The frame interval defaults to 150 ms.
    const QCommandLineOption intervalOption("interval", "Milliseconds per frame.", "ms", "150");
    const QCommandLineOption saveOption("save-strip", "Write the strip picture and exit.", "file");
    const QCommandLineOption quitOption("quit-after", "Close after this many ms.", "ms");
    parser.addOptions({intervalOption, saveOption, quitOption});
    parser.process(app);

    const QImage strip = korvix::speedStripImage();
    // --save-strip writes the picture and exits before any window exists, with status 1 if the
    // file cannot be written.
    if (parser.isSet(saveOption)) {
        if (!strip.save(parser.value(saveOption))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(saveOption)));
            return 1;
        }
        return 0;
    }

    QWidget window;
    window.setWindowTitle("TAnimated");
    window.resize(330, 110);

    // Parented to the window, which owns and deletes it along with the other controls.
    auto *animation = new korvix::TAnimated(&window);
    animation->setObjectName("SpeedAnimation");
    animation->move(10, 10);
    // The control is sized to a single frame of the strip.
    animation->resize(korvix::kSpeedFrameWidth, korvix::kSpeedFrameHeight);
    animation->setFrameCount(korvix::kSpeedFrameCount);
    animation->setBitMap(strip);
    animation->setPlay(true);

    auto *interval = new QSpinBox(&window);
    interval->setGeometry(170, 10, 80, 24);
    // The range reaches below zero so that intervals at or below 0, which leave the control
    // halted, can be tried.
    interval->setRange(-100, 2000);
    interval->setSuffix(" ms");
    auto *frame = new QLabel(&window);
    frame->setGeometry(260, 10, 70, 24);
    auto *play = new QCheckBox("Play", &window);
    play->setGeometry(170, 40, 70, 22);
    play->setChecked(true);
    auto *loop = new QCheckBox("Loop", &window);
    loop->setGeometry(240, 40, 70, 22);
    loop->setChecked(true);
    auto *reverse = new QCheckBox("Reverse", &window);
    reverse->setGeometry(170, 66, 90, 22);

    // Shared by the signal and the first call below, so the label is right before any frame
    // changes.
    const auto showFrame = [frame, animation] {
        frame->setText(QString("Frame %1").arg(animation->frame()));
    };
    QObject::connect(animation, &korvix::TAnimated::OnChangeFrame, frame, showFrame);
    QObject::connect(interval, &QSpinBox::valueChanged, animation, &korvix::TAnimated::setInterval);
    // The end test can turn Play off by itself; the box follows it.
    QObject::connect(animation, &korvix::TAnimated::OnChangeFrame, play,
                     [play, animation] { play->setChecked(animation->play()); });
    QObject::connect(play, &QCheckBox::toggled, animation, &korvix::TAnimated::setPlay);
    QObject::connect(loop, &QCheckBox::toggled, animation, &korvix::TAnimated::setLoop);
    QObject::connect(reverse, &QCheckBox::toggled, animation, &korvix::TAnimated::setReverse);

    // This is set after the connections so the change reaches the control. If the option gives 0,
    // the spin box's current value, no signal is sent, and the control keeps its default of 0.
    interval->setValue(parser.value(intervalOption).toInt());
    showFrame();
    window.show();
    if (parser.isSet(quitOption))
        QTimer::singleShot(parser.value(quitOption).toInt(), &app, &QApplication::quit);
    return app.exec();
}
