/*
 * Tests the help system at three levels: parsing an index file into a title, a contents page, a
 * help-on-help page and numbered topics; a HelpViewer that reads such an index and its pages from
 * a folder and shows the page a command asks for; and the program's own help pages. The viewer
 * tests write their files into a temporary folder and name the index with setHelpFile before the
 * viewer is built. The page tests read every shipped page through helpPages. The pages must link
 * only to pages and anchors that exist, every page must be linked from somewhere, and the pages
 * must name every menu command, shortcut and command-line option.
 */
#include "help.h"

#include "commandline.h"
#include "datapaths.h"
#include "selectionwindow.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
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
    void pagesLinkToWhatExists();
    void pagesNameEveryCommandAndOption();

private:
    // The program's own help pages, by file name.
    static QHash<QString, QString> helpPages();
};

void TestHelp::parsesTheIndex()
{
    // The input mixes a comment line, spaces around '=', a CRLF ending, a blank line and a line
    // without '='. The checks below require all of these to be skipped or trimmed, and only the
    // numeric keys become topics, which gives exactly two.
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
    // Topic 7 has no entry in the index below, so the viewer is expected to show text saying there
    // is no topic instead of a page.
    QTest::newRow("context without topic") << int(HelpCommand::Context) << 7 << "no topic";
}

void TestHelp::viewerShowsTopics()
{
    QFETCH(int, command);
    QFETCH(int, data);
    QFETCH(QString, shows);
    QTemporaryDir folder;
    // Each QFile closes when the lambda returns, so every file is fully on disk before the viewer
    // reads the folder.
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

    // The index is named by file name only. It is found inside the folder handed to the viewer on
    // the next lines, where write put it.
    setHelpFile("zvk.hlp");
    HelpViewer viewer;
    viewer.setHelpFolder(folder.path());
    viewer.execute(HelpCommand(command), data);
    QVERIFY(viewer.isVisible());
    QVERIFY2(viewer.browser()->toPlainText().contains(shows),
             qPrintable(viewer.browser()->toPlainText()));
    // The window title comes from the index's title line, whichever page is shown.
    QCOMPARE(viewer.windowTitle(), QString("Korvix Help"));
}

void TestHelp::missingHelpFileIsReported()
{
    QTemporaryDir folder;
    setHelpFile("zvk.hlp");
    HelpViewer viewer;
    // The folder is empty, so the index cannot be read, and the viewer must name the missing file
    // in its text.
    viewer.setHelpFolder(folder.path());
    viewer.execute(HelpCommand::Contents, 0);
    QVERIFY(viewer.browser()->toPlainText().contains("zvk.hlp"));
}

QHash<QString, QString> TestHelp::helpPages()
{
    QHash<QString, QString> pages;
    // Pages that fail to open are left out of the hash instead of failing here, so they surface as
    // broken links in the checks below.
    const QDir folder(dataDirectory() + QStringLiteral("/help"));
    for (const QString &name : folder.entryList({QStringLiteral("*.html")})) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            pages.insert(name, QString::fromUtf8(file.readAll()));
    }
    return pages;
}

void TestHelp::pagesLinkToWhatExists()
{
    const QHash<QString, QString> pages = helpPages();
    QVERIFY(pages.contains("contents.html"));
    // Captures a lower-case page name and an optional lower-case anchor, so
    // href="results.html#limits" gives "results.html" and "limits". Links written in any other
    // form are not matched and not checked.
    const QRegularExpression link(R"(href="([a-z]+\.html)(?:#([a-z]+))?")");
    // Seeded with contents.html because it is the starting page, so it alone needs no link
    // pointing to it.
    QSet<QString> linked{"contents.html"};
    for (auto page = pages.begin(); page != pages.end(); ++page) {
        for (const QRegularExpressionMatch &m : link.globalMatch(page.value())) {
            const QString target = m.captured(1);
            linked.insert(target);
            QVERIFY2(pages.contains(target), qPrintable(page.key() + " links to " + target));
            // An anchor counts only if the target page holds a matching name="..." attribute.
            if (m.hasCaptured(2))
                QVERIFY2(pages[target].contains(QString("name=\"%1\"").arg(m.captured(2))),
                         qPrintable(page.key() + " links to " + m.captured(0)));
        }
    }
    // No page that only its file name leads to.
    for (const QString &page : pages.keys())
        QVERIFY2(linked.contains(page), qPrintable(page + " is linked from no page"));
}

void TestHelp::pagesNameEveryCommandAndOption()
{
    // The help describes the program as it is: every menu command of the
    // selection window with its keys, every option of both programs.
    const QHash<QString, QString> pages = helpPages();
    QString all;
    for (const QString &page : pages)
        all += page;
    // Tags become spaces and runs of whitespace collapse to one space, so a caption broken by
    // markup or a line break still matches as plain text.
    all.replace(QRegularExpression("<[^>]*>"), " ");
    all.replace(QRegularExpression("\\s+"), " ");

    TForm2 window;
    for (QAction *action : window.findChildren<QAction *>()) {
        // Mnemonic ampersands and the ellipsis are removed, so "&Save as..." is looked for as
        // "Save as".
        QString caption = action->text().remove('&').remove("...");
        // Skipped: actions without a caption, the RecentLoadCase entries, and actions that only
        // open a submenu.
        if (caption.isEmpty() || action->objectName().startsWith("RecentLoadCase") ||
            action->menu())
            continue;
        QVERIFY2(all.contains(caption), qPrintable("the help never names " + caption));
        // NativeText spells the shortcut as the platform displays it, so the help must use that
        // same spelling.
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            QVERIFY2(all.contains(keys), qPrintable("the help never names " + keys));
    }

    const QString commandLine = pages.value("commandline.html");
    const QRegularExpression option("--[a-z-]+");
    // --help and --version are required in addition to every "--name" found in the usage text.
    QStringList options{"--help", "--version"};
    for (const QRegularExpressionMatch &m :
         option.globalMatch(QString::fromStdString(korvix::cli::usageText())))
        options << m.captured(0);
    for (const QString &name : options)
        QVERIFY2(commandLine.contains(name), qPrintable("the command line page lacks " + name));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
