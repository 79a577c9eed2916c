#include "platform/files/Temporaries.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another process writing a temporary: it holds the file as every writer
// does, until it is killed.
class OtherWriter final
{
public:
    explicit OtherWriter(const QString &path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        // Nothing that allocates after the fork.
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(name.constData(), O_RDWR);
            const char ok = hrb::files::holdDescriptor(fd) ? 1 : 0;
            (void)::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        m_held = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~OtherWriter() { kill(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;
    bool held() const { return m_held; }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

// The household files of the folder, not the programs a program folder holds.
QStringList names(const QString &folder)
{
    return QDir(folder).entryList(
        {QStringLiteral("*.hrb*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A start of the program removed a running conversion's work file and its
// journal from the folder the two shared: a sweep takes only what no
// process holds, a held temporary's journal stays with it, and what a
// writer that ended left goes at the next sweep.
TEST(Temporaries, SweepTakesOnlyWhatNoOneHolds)
{
    hrb::test::TempProgramFolder folder;
    const QStringList all {QStringLiteral("data.hrb"), QStringLiteral("data.hrb.hrbtmp-aaaa1111"),
        QStringLiteral("data.hrb.hrbtmp-aaaa1111-journal"), QStringLiteral("data.hrb.hrbtmp-bbbb2222"),
        QStringLiteral("data.hrb.hrbtmp-bbbb2222-journal"),
        QStringLiteral("data.hrb.hrbtmp-cccc3333-journal"), QStringLiteral("data.hrb.hrbtmp-dddd4444"),
        QStringLiteral("data.hrb.keep"), QStringLiteral("other.hrb.hrbtmp-eeee5555")};
    for (const QString &name : all)
        ASSERT_TRUE(folder.writeFile(name, "x"));
    const QString data = folder.filePath(QStringLiteral("data.hrb"));
    OtherWriter other(folder.filePath(QStringLiteral("data.hrb.hrbtmp-aaaa1111")));
    ASSERT_TRUE(other.held());
    hrb::files::TemporaryHold own(folder.filePath(QStringLiteral("data.hrb.hrbtmp-dddd4444")));
    ASSERT_TRUE(own.held());

    EXPECT_EQ(hrb::files::sweepUnheldTemporaries(data),
        QStringList(
            {QStringLiteral("data.hrb.hrbtmp-bbbb2222"), QStringLiteral("data.hrb.hrbtmp-bbbb2222-journal"),
                QStringLiteral("data.hrb.hrbtmp-cccc3333-journal")}));
    EXPECT_EQ(names(folder.path()),
        QStringList({QStringLiteral("data.hrb"), QStringLiteral("data.hrb.hrbtmp-aaaa1111"),
            QStringLiteral("data.hrb.hrbtmp-aaaa1111-journal"), QStringLiteral("data.hrb.hrbtmp-dddd4444"),
            QStringLiteral("data.hrb.keep"), QStringLiteral("other.hrb.hrbtmp-eeee5555")}));
    EXPECT_TRUE(own.stillNamed());

    // A killed writer's hold ends with it; a released one at once.
    other.kill();
    own.release();
    EXPECT_EQ(hrb::files::sweepUnheldTemporaries(data),
        QStringList({QStringLiteral("data.hrb.hrbtmp-aaaa1111"),
            QStringLiteral("data.hrb.hrbtmp-aaaa1111-journal"), QStringLiteral("data.hrb.hrbtmp-dddd4444")}));
    EXPECT_EQ(names(folder.path()),
        QStringList({QStringLiteral("data.hrb"), QStringLiteral("data.hrb.keep"),
            QStringLiteral("other.hrb.hrbtmp-eeee5555")}));
}

// A writer learns that its temporary went, also when a file of the same
// name took its place.
TEST(Temporaries, HoldTellsWhenTheNameNoLongerLeadsToTheFile)
{
    hrb::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("data.hrb.hrbtmp-aaaa1111"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data.hrb.hrbtmp-aaaa1111"), "x"));
    hrb::files::TemporaryHold hold(path);
    ASSERT_TRUE(hold.stillNamed());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(hold.stillNamed());
    ASSERT_TRUE(folder.writeFile(QStringLiteral("data.hrb.hrbtmp-aaaa1111"), "y"));
    EXPECT_FALSE(hold.stillNamed());
}

} // namespace
