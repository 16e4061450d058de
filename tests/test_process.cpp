// Hidden runs: environment and folder of the child only, output to a file,
// events handled while waiting, one run at a time.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/Process.h"
#include "tests/support/TestEnv.h"

namespace {

// Starts short /bin/sh commands through RunHidden and checks the result, the exit code and the
// output file. RunHidden returns only when the child has ended or could not start, but handles
// events meanwhile, which is how a second run can be attempted during the first.
TEST(HiddenRun, ChildGetsItsFolderPathAndOutputFile) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.txt");
  const QByteArray path = qgetenv("PATH");
  const QString folder = QDir::currentPath();
  // "oops" goes to the error stream and is expected as the third line, so both streams share one
  // file in order.
  WriteFileBytes(dir.filePath("show.sh"), "echo \"$PATH\"\npwd\necho oops >&2\nexit 3\n");
  int exitCode = 0;
  const HiddenRunResult r =
      RunHidden({"/bin/sh", {"show.sh"}, dir.path(), out, "/opt/tools/bin:"}, {}, 10, &exitCode);
  EXPECT_EQ(r, HiddenRunResult::Finished);
  EXPECT_EQ(exitCode, 3);
  const QList<QByteArray> lines = ReadFileBytes(out).split('\n');
  ASSERT_GE(lines.size(), 3);
  // The prefix brings its own colon and is put before the inherited PATH.
  EXPECT_EQ(lines[0], "/opt/tools/bin:" + path);
  EXPECT_EQ(QDir(QString::fromLocal8Bit(lines[1])), QDir(dir.path()));
  EXPECT_EQ(lines[2], "oops");
  EXPECT_EQ(qgetenv("PATH"), path);
  EXPECT_EQ(QDir::currentPath(), folder);
}

TEST(HiddenRun, WaitHandlesEventsAndRefusesASecondRun) {
  QTemporaryDir dir;
  bool timerRan = false;
  HiddenRunResult inner = HiddenRunResult::Finished;
  // Fires at 50 ms, inside the 300 ms sleep, and only if the wait handles events.
  QTimer::singleShot(50, [&] {
    timerRan = true;
    EXPECT_TRUE(HiddenRunActive());
    inner = RunHidden({"/bin/sh", {"-c", "exit 0"}, dir.path(), QString(), QString()});
  });
  int steps = 0;
  EXPECT_EQ(RunHidden({"/bin/sh", {"-c", "sleep 0.3"}, dir.path(), QString(), QString()}, [&] { ++steps; }),
            HiddenRunResult::Finished);
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(inner, HiddenRunResult::Busy);
  EXPECT_GT(steps, 5);
  EXPECT_FALSE(HiddenRunActive());
}

TEST(HiddenRun, MissingProgramOrOutputFileFailsToStart) {
  QTemporaryDir dir;
  EXPECT_EQ(RunHidden({dir.filePath("no-such-program"), {}, dir.path(), QString(), QString()}),
            HiddenRunResult::FailedToStart);
  // A folder takes the output file's name, so the file cannot be opened for writing.
  QDir().mkpath(dir.filePath("err.txt"));
  EXPECT_EQ(RunHidden({"/bin/sh", {"-c", "exit 0"}, dir.path(), dir.filePath("err.txt"), QString()}),
            HiddenRunResult::FailedToStart);
  EXPECT_FALSE(HiddenRunActive());
}

}  // namespace
