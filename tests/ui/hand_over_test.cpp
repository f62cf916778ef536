// Two real plumeroc processes: a later launch hands its request to the running one, which comes
// forward, and ends.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <signal.h>
#include <sys/stat.h>

#include "platform/program_paths.h"
#include "platform/registry_store.h"
#include "support/temp_dir.h"

using namespace plumeroc;

namespace {

// The environment of one isolated program directory, with its own instance socket.
QProcessEnvironment programEnvironment(const testing::TempDir& home, const std::string& trace) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PLUMEROC_HOME", QString::fromStdString(home.path()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.path() + "run"));
  env.insert("PLUMEROC_TRACE_FILE", QString::fromStdString(trace));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The program registers its file type in the user's desktop folders: these are the test's.
  env.insert("XDG_DATA_HOME", QString::fromStdString(home.path() + "data"));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.path() + "config"));
  return env;
}

QByteArray traceOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The runtime folder and an existing configuration (so no welcome window) in the test's home.
void prepareConfiguredHome(const testing::TempDir& home) {
  ::mkdir((home.path() + "run").c_str(), 0700);
  const std::string userFolder = platform::userFolderName(platform::logonName());
  testing::writeBytes(home.path() + userFolder + "/conf.ini", "[GENERAL]\r\nRECOIS=5\r\n");
}

}  // namespace

class HandOverTest : public QObject {
  Q_OBJECT

 private slots:
  void laterLaunchHandsItsRequestToTheRunningOne() {
    testing::TempDir home;
    prepareConfiguredHome(home);
    const std::string trace = home.file("trace.txt");

    QProcess first;
    first.setProcessEnvironment(programEnvironment(home, trace));
    first.start(PLUMEROC_PROGRAM, {"reduce"});
    QVERIFY(first.waitForStarted());
    const qint64 pid = first.processId();
    QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).contains("ready:reduce\n"), 60000);

    const struct {
      QStringList arguments;
      QByteArray request;
    } cases[] = {
        // A mail link: "-reduce" first, the link second; the text travels in cp1252.
        {{"-reduce", QString::fromUtf8("mailto:anne@exemple.fr?SUBJECT=Réunion d'été")},
         "mailto:anne@exemple.fr?SUBJECT=R\xE9union d'\xE9t\xE9"},
        // Nothing to hand over: the running one only comes forward.
        {{}, ""},
    };
    for (const auto& c : cases) {
      QProcess later;
      later.setProcessEnvironment(programEnvironment(home, trace));
      later.start(PLUMEROC_PROGRAM, c.arguments);
      QVERIFY(later.waitForFinished(60000));
      QCOMPARE(later.exitStatus(), QProcess::NormalExit);
      QCOMPARE(later.exitCode(), 0);
      const QByteArray expected = "request:" + c.request + "\nforward:shown\n";
      QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).endsWith(expected), 30000);
    }
    // Only the first instance ever started.
    QCOMPARE(traceOf(trace).count("ready"), 1);

    // The end of the session ends it at once and says so in the registry values.
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    const auto registry = platform::RegistryStore::forProgramDirectory(home.path());
    QCOMPARE(registry.read(platform::kProgramRegistryKey, "isrunning").value_or(""), std::string("false"));
    QCOMPARE(registry.read(platform::kProgramRegistryKey, "handle").value_or(""), std::to_string(pid));
  }

  // A first start waits on its welcome window: a mail link opened meanwhile is taken, not refused.
  void aLaunchWhileTheFirstOneStillStartsIsTakenAtOnce() {
    testing::TempDir home;
    ::mkdir((home.path() + "run").c_str(), 0700);
    const std::string trace = home.file("trace.txt");
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home, trace));
    first.start(PLUMEROC_PROGRAM, QStringList());
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).contains("welcome\n"), 60000);

    QElapsedTimer elapsed;
    elapsed.start();
    QProcess later;
    later.setProcessEnvironment(programEnvironment(home, trace));
    later.start(PLUMEROC_PROGRAM, {"-reduce", "mailto:anne@exemple.fr"});
    QVERIFY(later.waitForFinished(60000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QVERIFY2(elapsed.elapsed() < 4000, "the running instance took the hand-over's whole time-out");
    // Held until the start is over: nothing is opened over the welcome window.
    QVERIFY(!traceOf(trace).contains("request:"));

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
  }

  // A stored message opened by the desktop reaches the running program: the type and its entry
  // that the program registered at its start, read by xdg-open as GNOME's (GLib) does.
  void aMessageFileOpenedByTheDesktopReachesTheRunningProgram() {
    testing::TempDir home;
    prepareConfiguredHome(home);
    const std::string trace = home.file("trace.txt");
    QProcess first;
    first.setProcessEnvironment(programEnvironment(home, trace));
    first.start(PLUMEROC_PROGRAM, {"reduce"});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).contains("ready:reduce\n"), 60000);

    const std::string message = home.file("lettre.pvlx");
    QVERIFY(QFile::copy(PLUMEROC_TEST_DATA "/store/hand_made.pvlx", QString::fromStdString(message)));
    QProcessEnvironment env = programEnvironment(home, trace);
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    env.insert("XDG_DATA_DIRS", QString::fromStdString(home.path() + "data:/usr/share"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess query;
    query.setProcessEnvironment(env);
    query.start("gio", {"info", "-a", "standard::content-type", QString::fromStdString(message)});
    QVERIFY(query.waitForFinished(30000));
    QVERIFY2(query.readAllStandardOutput().contains("application/x-plumeroc-message"), "the type is not known");
    QProcess open;
    open.setProcessEnvironment(env);
    open.start("xdg-open", {QString::fromStdString(message)});
    QVERIFY(open.waitForFinished(60000));
    QCOMPARE(open.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).endsWith(QByteArray("request:") + message.c_str() + "\nforward:shown\n"),
                             30000);
    QCOMPARE(traceOf(trace).count("ready"), 1);

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
  }

  // "Envoyer par e-mail" of the file managers: shellvlx starts the program with the files when it
  // does not run, and hands them to the running one afterwards.
  void theFileManagersCommandStartsTheProgramOrHandsItsFilesOver() {
    testing::TempDir home;
    prepareConfiguredHome(home);
    testing::writeBytes(home.path() + "a.txt", "a");
    testing::writeBytes(home.path() + "\xC3\xA9t\xC3\xA9.txt", "b");
    // Where the program is, as its last run wrote it.
    auto registry = platform::RegistryStore::forProgramDirectory(home.path());
    registry.write(platform::kProgramRegistryKey, "app", std::string("\"") + PLUMEROC_PROGRAM + "\"");
    const std::string trace = home.file("trace.txt");
    const QString a = QString::fromStdString(home.path() + "a.txt");
    const QString b = QString::fromStdString(home.path()) + QString::fromUtf8("été.txt");

    const auto shellvlx = [&](const QStringList& files) {
      QProcess command;
      command.setProcessEnvironment(programEnvironment(home, trace));
      command.start(SHELLVLX_PROGRAM, files);
      QVERIFY(command.waitForFinished(30000));
      QCOMPARE(command.exitStatus(), QProcess::NormalExit);
      QCOMPARE(command.exitCode(), 0);
    };
    shellvlx({a, b});
    const QByteArray files = QByteArray("FILETOSEND") + home.path().c_str() + "a.txt|" + home.path().c_str() + "\xE9t\xE9.txt|";
    QTRY_VERIFY2_WITH_TIMEOUT(traceOf(trace).contains("command line:" + files + "\nready\n"), traceOf(trace).constData(),
                              60000);

    shellvlx({b});
    const QByteArray second = QByteArray("request:FILETOSEND") + home.path().c_str() + "\xE9t\xE9.txt|\nforward:shown\n";
    QTRY_VERIFY_WITH_TIMEOUT(traceOf(trace).endsWith(second), 30000);
    QCOMPARE(traceOf(trace).count("ready"), 1);

    // The started program is no child of ours: it is ended through the pid it wrote.
    const auto pid = std::stol(registry.read(platform::kProgramRegistryKey, "handle").value_or("0"));
    QVERIFY(pid > 0);
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QTRY_COMPARE_WITH_TIMEOUT(registry.read(platform::kProgramRegistryKey, "isrunning").value_or(""),
                              std::string("false"), 30000);
  }
};

QTEST_GUILESS_MAIN(HandOverTest)
#include "hand_over_test.moc"
