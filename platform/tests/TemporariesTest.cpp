#include "platform/files/Temporaries.h"
#include "platform/testing/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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

// A temporary is held from the moment it is made: a sweep between its
// creation and its first byte (a start of the program while the converter
// made its work file) took it. It stays until its writer lets it go.
TEST(Temporaries, AMadeTemporaryIsHeldFromItsFirstMoment)
{
    hrb::test::TempProgramFolder folder;
    const QString data = folder.filePath(QStringLiteral("data.hrb"));
    hrb::files::TemporaryHold::Made made = hrb::files::TemporaryHold::createBeside(data);
    ASSERT_TRUE(made.status.ok()) << made.status.error().toStdString();
    ASSERT_TRUE(made.hold.held());
    const QString path = made.hold.path();
    EXPECT_TRUE(hrb::files::isTemporaryOf(QFileInfo(path).fileName(), QStringLiteral("data.hrb")));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);

    EXPECT_EQ(hrb::files::sweepUnheldTemporaries(data), QStringList());
    EXPECT_TRUE(made.hold.stillNamed());
    made.hold.release();
    EXPECT_EQ(hrb::files::sweepUnheldTemporaries(data), QStringList {QFileInfo(path).fileName()});
}

// What a writer whose step failed learns of its temporary: removed is told
// apart from out of reach, where the folder's path no longer leads to the
// file's disk (as once a pulled disk is unmounted) and nobody removed it.
TEST(Temporaries, HoldTellsARemovedFileFromOneOutOfReach)
{
    using Fate = hrb::files::TemporaryHold::Fate;
    const struct
    {
        const char *name;
        std::function<void(const QString &folder, const QString &file)> meanwhile;
        Fate fate;
    } cases[] = {
        {"left alone", [](const QString &, const QString &) {}, Fate::Named},
        {"removed", [](const QString &, const QString &file) { QFile::remove(file); }, Fate::Removed},
        {"another file under its name",
            [](const QString &, const QString &file) {
                QFile::remove(file);
                QFile other(file);
                (void)other.open(QIODevice::WriteOnly);
            },
            Fate::Removed},
        {"removed with its folder",
            [](const QString &folder, const QString &) { QDir(folder).removeRecursively(); }, Fate::Removed},
        {"its folder's path leads elsewhere",
            [](const QString &folder, const QString &) {
                QDir().rename(folder, folder + QStringLiteral("-gone"));
            },
            Fate::OutOfReach},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        hrb::test::TempProgramFolder folder;
        const QString sub = folder.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(sub));
        hrb::files::TemporaryHold::Made made
            = hrb::files::TemporaryHold::createBeside(sub + QStringLiteral("/data.hrb"));
        ASSERT_TRUE(made.hold.held());
        c.meanwhile(sub, made.hold.path());
        EXPECT_EQ(made.hold.fate(), c.fate);
        EXPECT_FALSE(made.hold.writeBackFailed());
    }
}

} // namespace
