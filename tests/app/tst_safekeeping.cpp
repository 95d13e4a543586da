// The recovery copies and the backup of a file before it is replaced; the last test runs the
// program's window in child processes of its own and kills them as a crash would.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <iostream>

#include "Main.h"
#include "DataEdit.h"
#include "PrintingIncrements.h"
#include "core/safekeeping.h"
#include "main_form_input.h"
#include "scripted_ask.h"

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const QDateTime kMonday(QDate(2024, 5, 13), QTime(9, 30), Qt::UTC);

// The child: the program's start-up as main() does it, under the test's seam with the real
// data folder, then either an edit that waits to be killed or a report of what it started with.
//   --child edit PROJECT WTD     opens PROJECT, types WTD into the water table, prints "edited"
//   --child start [ANSWER...]    answers the recovery questions, prints what the project is
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("TARNEL");
    QApplication::setOrganizationName("Velmora");
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QCoreApplication::arguments().mid(2);
    const bool edit = arguments.value(0) == "edit";
    TScriptedAsk ask;
    ask.dataDirectory = ask.TAsk::dataFolder();
    if (!edit)
        for (const QString &answer : arguments.mid(1))
            ask.choices.push_back(answer);
    TMainForm form;
    form.openStartupProject(edit ? QStringList{arguments.value(1)} : QStringList());
    form.show();
    form.OfferRecovery();
    form.createStartupSideView();
    if (edit) {
        auto *water = qobject_cast<TfrmWaterDepth *>(form.showForm(TFormKind::WaterTable));
        typeAndEnter(water->DataEdit1, arguments.value(2));
        form.CloseEditing();
        std::cout << "edited" << std::endl;
        return app.exec(); // until killed
    }
    for (const QString &question : ask.questions)
        std::cout << "question " << question.toStdString() << '\n';
    std::cout << "file " << form.projectFileName().toStdString() << '\n'
              << "modified " << form.tables().modified() << '\n'
              << "wtd " << form.project().ShaftData[sdWTD] << '\n'
              << "caption " << form.windowTitle().toStdString() << std::endl;
    return 0; // no clean close: this instance's own copy stays
}

} // namespace

class TestSafekeeping : public QObject {
    Q_OBJECT
private slots:
    // The original is copied whole; an old copy is replaced; a copy that cannot be written
    // leaves everything as it was and says why.
    void backupBeforeReplacing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("job.tnd");
        writeAll(path, "Pier\n1 \n13O\n");
        writeAll(backupPath(path), "older copy");
        QString reason;
        QVERIFY(keepBackup(path, &reason));
        QCOMPARE(backupPath(path), dir.filePath("job.tnd.bak"));
        QCOMPARE(readAll(dir.filePath("job.tnd.bak")), QByteArray("Pier\n1 \n13O\n"));
        QCOMPARE(filesIn(dir.path()), (QStringList{"job.tnd", "job.tnd.bak"}));

        QVERIFY(!keepBackup(dir.filePath("gone.tnd"), &reason));
        QVERIFY2(!reason.isEmpty(), "no reason");

        QFile::remove(dir.filePath("job.tnd.bak"));
        QVERIFY(QDir(dir.path()).mkdir("job.tnd.bak")); // a folder where the copy would go
        reason.clear();
        QVERIFY(!keepBackup(path, &reason));
        QVERIFY2(!reason.isEmpty(), "no reason");
        QCOMPARE(readAll(path), QByteArray("Pier\n1 \n13O\n"));
    }

    // A copy written by one store and left behind (its instance gone) is offered to the next,
    // with its path, time and the fault of the file it came from; discarding removes every
    // file of it, releasing leaves it for a later start.
    void copyLeftBehindIsOffered()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        {
            TRecoveryStore crashed(folder);
            QVERIFY(!crashed.hasCopy());
            QString reason;
            QVERIFY2(crashed.save("/jobs/pier.tnd", "Pier\n1 \n", "Error on Line 3", kMonday, &reason),
                     qPrintable(reason));
            QVERIFY(crashed.hasCopy());
            QVERIFY(crashed.save("/jobs/pier.tnd", "Pier 2\n1 \n", QString(), kMonday.addSecs(3)));
        } // destroyed without remove(): as a killed instance leaves it

        TRecoveryStore next(folder);
        std::vector<TRecoveryCopy> left = next.leftOver();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].projectPath, QString("/jobs/pier.tnd"));
        QCOMPARE(left[0].time, kMonday.addSecs(3));
        QCOMPARE(left[0].unreadFault, QString());
        QCOMPARE(next.text(left[0]).value_or(""), std::string("Pier 2\n1 \n"));
        // While this store holds it, another start does not offer it too.
        TRecoveryStore third(folder);
        QVERIFY(third.leftOver().empty());

        next.release(left[0]);
        left = third.leftOver();
        QCOMPARE(left.size(), size_t(1));
        third.discard(left[0]);
        QCOMPARE(filesIn(folder), QStringList());
        QVERIFY(TRecoveryStore(folder).leftOver().empty());
    }

    // Every instance writes under its own key: two running stores never touch each other's
    // copy, and neither offers the other's while it runs.
    void runningInstancesKeepTheirOwnCopies()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        TRecoveryStore a(folder), b(folder);
        QVERIFY(a.save("NewTarnel.tnd", "A\n", QString(), kMonday));
        QVERIFY(b.save("NewTarnel.tnd", "B\n", QString(), kMonday.addSecs(1)));
        QVERIFY(a.leftOver().empty());
        QVERIFY(b.leftOver().empty());
        QVERIFY(TRecoveryStore(folder).leftOver().empty());
        QCOMPARE(filesIn(folder).size(), 6); // text, path and time, lock: for each

        // A clean save of one removes its copy only.
        a.remove();
        QVERIFY(!a.hasCopy());
        QCOMPARE(filesIn(folder).size(), 3);
        b.remove();
        QCOMPARE(filesIn(folder), QStringList());
    }

    // What a cut-off write or a foreign file leaves is no copy: it is cleared away, newest
    // copies come first.
    void leftOversInOrderAndJunkCleared()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        for (int k = 0; k < 3; ++k) {
            TRecoveryStore store(folder);
            QVERIFY(store.save(QString("/jobs/p%1.tnd").arg(k), "P\n", QString(), kMonday.addSecs(60 * (k == 1 ? 9 : k))));
        }
        writeAll(QDir(folder).filePath("cut-off.tnd"), "no time beside it");
        writeAll(QDir(folder).filePath("torn.json"), "{\"project\": ");
        writeAll(QDir(folder).filePath("torn.tnd"), "P\n");
        TRecoveryStore next(folder);
        const std::vector<TRecoveryCopy> left = next.leftOver();
        QStringList order;
        for (const TRecoveryCopy &copy : left)
            order << copy.projectPath;
        QCOMPARE(order, (QStringList{"/jobs/p1.tnd", "/jobs/p2.tnd", "/jobs/p0.tnd"}));
        for (const char *junk : {"cut-off.tnd", "torn.json", "torn.tnd"})
            QVERIFY2(!QFile::exists(QDir(folder).filePath(junk)), junk);
    }

    // A folder that cannot be made: the reason, and no copy.
    void copyThatCannotBeWritten()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("afile"), "x");
        TRecoveryStore store(dir.filePath("afile/recovery"));
        QString reason;
        QVERIFY(!store.save("/jobs/pier.tnd", "P\n", QString(), kMonday, &reason));
        QVERIFY2(reason.contains("could not be made"), qPrintable(reason));
        QVERIFY(!store.hasCopy());
    }

    // The real box: Escape answers with the RejectRole button, and without one it does
    // nothing, so that a habit cannot throw the recovered changes away; captions get an access key.
    void questionBoxEscape_data()
    {
        QTest::addColumn<QString>("rejectCaption"); // empty: no RejectRole button
        QTest::addColumn<int>("expected");
        QTest::newRow("with Cancel") << "Cancel" << 2;
        QTest::newRow("Yes and No only") << "" << 0;
    }
    void questionBoxEscape()
    {
        QFETCH(QString, rejectCaption);
        QFETCH(int, expected);
        std::vector<TChoice> buttons = {{"Yes", QMessageBox::AcceptRole}, {"No", QMessageBox::DestructiveRole}};
        if (!rejectCaption.isEmpty())
            buttons.push_back({rejectCaption, QMessageBox::RejectRole});
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                seen << b->text();
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible()) // Escape left the box standing
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == "&Yes")
                        b->click();
        });
        TAsk real;
        QCOMPARE(real.choose(nullptr, QMessageBox::Question, "Recover?", buttons, 0), expected);
        QVERIFY(seen.contains("&Yes") && seen.contains("&No"));
    }

    // The program killed while a change waits unsaved: the next start offers the copy, Yes
    // restores the changed value under the project's own name, still to be saved, while a
    // copy of an instance that still runs is not offered; No removes a copy.
    void killedProgramIsRecovered()
    {
        QTemporaryDir dir;
        for (const char *name : {"north.tnd", "south.tnd"})
            QVERIFY(QFile::copy(TARNEL_EXAMPLES "/stiff-clay.tnd", dir.filePath(name)));
        const QByteArray original = readAll(dir.filePath("north.tnd"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        const QString folder = dir.filePath("data/Velmora/TARNEL/recovery");
        auto start = [&](QProcess &child, const QStringList &arguments) {
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + arguments);
            QVERIFY(child.waitForStarted());
        };
        auto edited = [&](QProcess &child) {
            while (!child.canReadLine())
                if (!child.waitForReadyRead(30000))
                    return false;
            return child.readLine().trimmed() == "edited";
        };
        auto copies = [&] { return QDir(folder).entryList({"*.json"}, QDir::Files).size(); };
        auto report = [&](const QStringList &arguments) {
            QProcess child;
            start(child, QStringList{"start"} + arguments);
            if (!child.waitForFinished(30000) || child.exitCode() != 0)
                return QStringList{"failed"};
            return QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        };

        QProcess a, b;
        const auto stopChildren = qScopeGuard([&] {
            for (QProcess *child : {&a, &b}) {
                child->kill();
                child->waitForFinished();
            }
        });
        start(a, {"edit", dir.filePath("north.tnd"), "11.5"});
        QVERIFY(edited(a));
        start(b, {"edit", dir.filePath("south.tnd"), "22.5"});
        QVERIFY(edited(b));
        QTRY_COMPARE_WITH_TIMEOUT(copies(), 2, 30000);
        a.kill(); // SIGKILL
        QVERIFY(a.waitForFinished());
        QCOMPARE(a.exitStatus(), QProcess::CrashExit);

        const QStringList restored = report({"Yes"});
        QCOMPARE(restored.size(), 5);
        QVERIFY2(QRegularExpression(R"(^question Recover unsaved changes to North from \d{1,2} [A-Z][a-z]+ \d{4}, \d\d:\d\d\?$)")
                     .match(restored[0])
                     .hasMatch(),
                 qPrintable(restored[0]));
        QCOMPARE(restored[1], "file " + dir.filePath("north.tnd"));
        QCOMPARE(restored[2], QString("modified 1"));
        QCOMPARE(restored[3], QString("wtd 11.5"));
        QCOMPARE(restored[4], QString("caption TARNEL 2012.7.15 - North"));
        QCOMPARE(readAll(dir.filePath("north.tnd")), original); // nothing saved on the way

        // The instance that restored it ended without closing: its copy, and South's now, are left.
        b.kill();
        QVERIFY(b.waitForFinished());
        const QStringList declined = report({"No", "No"});
        QCOMPARE(declined.filter(QRegularExpression("^question ")).size(), 2);
        QVERIFY2(declined[0].contains("to North from") && declined[1].contains("to South from"), qPrintable(declined.join('|')));
        QCOMPARE(declined.value(4), QString("wtd 0"));
        QCOMPARE(copies(), 0);
        QCOMPARE(report({}).value(0), QString("file NewTarnel.tnd"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && std::string_view(argv[1]) == "--child")
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestSafekeeping test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safekeeping.moc"
