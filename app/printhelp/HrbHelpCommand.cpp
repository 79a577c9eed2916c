#include "app/printhelp/HrbHelpCommand.h"

#include "platform/files/FileOps.h"
#include "platform/msgbox/MessageBox.h"

#include <QDesktopServices>
#include <QDir>

#include <utility>

namespace hrb::app {

CHrbHelpCommand::CHrbHelpCommand(QString programFolder, QWidget *owner, Opener open)
    : m_programFolder(std::move(programFolder))
    , m_owner(owner)
    , m_open(open ? std::move(open) : Opener([](const QUrl &url) { return QDesktopServices::openUrl(url); }))
{ }

QString CHrbHelpCommand::appHelpPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Help/HRB20.CHM"));
}

QString CHrbHelpCommand::genreHelpPath(const QString &programFolder, const QString &moduleId)
{
    QString id = moduleId;
    id.remove(u'_');
    return QDir(programFolder).filePath(QStringLiteral("Help/Hrb%1.chm").arg(id));
}

bool CHrbHelpCommand::OnAppHelp()
{
    return show(appHelpPath(m_programFolder));
}

bool CHrbHelpCommand::OnGenreHelp(int activeIndex, const QString &moduleId)
{
    if (activeIndex < 0)
        return false;
    return show(genreHelpPath(m_programFolder, moduleId));
}

bool CHrbHelpCommand::show(const QString &path)
{
    // The file is handed over as a file URL, never through a command line.
    if (files::exists(path) && m_open(QUrl::fromLocalFile(path)))
        return true;
    // The help viewer of the original said so itself; ours may say nothing.
    messageBox(m_owner, QStringLiteral("ヘルプファイル %1 を開けませんでした。").arg(path), MsgButtons::Ok,
        MsgIcon::Error);
    return false;
}

} // namespace hrb::app
