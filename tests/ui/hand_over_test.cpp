// Two real plumeroc processes: a later launch hands its request to the running one, which comes
// forward, and ends.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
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
  return env;
}

QByteArray traceOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class HandOverTest : public QObject {
  Q_OBJECT

 private slots:
  void laterLaunchHandsItsRequestToTheRunningOne() {
    testing::TempDir home;
    ::mkdir((home.path() + "run").c_str(), 0700);
    // An existing configuration: no welcome window.
    const std::string userFolder = platform::userFolderName(platform::logonName());
    testing::writeBytes(home.path() + userFolder + "/conf.ini", "[GENERAL]\r\nRECOIS=5\r\n");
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
};

QTEST_GUILESS_MAIN(HandOverTest)
#include "hand_over_test.moc"
