#include "help.h"

#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace korvix;

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void parsesTheIndex();
    void viewerShowsTopics_data();
    void viewerShowsTopics();
    void missingHelpFileIsReported();
};

void TestHelp::parsesTheIndex()
{
    const HelpIndex index = parseHelpIndex("# help index\n"
                                           "title=Korvix Help\n"
                                           "contents = contents.html\n"
                                           "helponhelp=helponhelp.html\r\n"
                                           "2=information.html\n"
                                           "\n"
                                           "no equals sign\n"
                                           "15=results.html\n");
    QCOMPARE(index.title, QString("Korvix Help"));
    QCOMPARE(index.contents, QString("contents.html"));
    QCOMPARE(index.helpOnHelp, QString("helponhelp.html"));
    QCOMPARE(index.topics.size(), 2);
    QCOMPARE(index.topics.value(2), QString("information.html"));
    QCOMPARE(index.topics.value(15), QString("results.html"));
}

void TestHelp::viewerShowsTopics_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("data");
    QTest::addColumn<QString>("shows");
    QTest::newRow("context 5") << int(HelpCommand::Context) << 5 << "Entering a load case";
    QTest::newRow("contents") << int(HelpCommand::Contents) << 0 << "Contents";
    QTest::newRow("help on help") << int(HelpCommand::HelpOnHelp) << 0 << "Using help";
    QTest::newRow("context without topic") << int(HelpCommand::Context) << 7 << "no topic";
}

void TestHelp::viewerShowsTopics()
{
    QFETCH(int, command);
    QFETCH(int, data);
    QFETCH(QString, shows);
    QTemporaryDir folder;
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("zvk.hlp", "title=Korvix Help\ncontents=contents.html\nhelponhelp=hoh.html\n"
                     "5=loadcase.html\n");
    write("contents.html", "<h1>Contents</h1>");
    write("hoh.html", "<h1>Using help</h1>");
    write("loadcase.html", "<h1>Entering a load case</h1>");

    setHelpFile("zvk.hlp");
    HelpViewer viewer;
    viewer.setHelpFolder(folder.path());
    viewer.execute(HelpCommand(command), data);
    QVERIFY(viewer.isVisible());
    QVERIFY2(viewer.browser()->toPlainText().contains(shows),
             qPrintable(viewer.browser()->toPlainText()));
    QCOMPARE(viewer.windowTitle(), QString("Korvix Help"));
}

void TestHelp::missingHelpFileIsReported()
{
    QTemporaryDir folder;
    setHelpFile("zvk.hlp");
    HelpViewer viewer;
    viewer.setHelpFolder(folder.path());
    viewer.execute(HelpCommand::Contents, 0);
    QVERIFY(viewer.browser()->toPlainText().contains("zvk.hlp"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
