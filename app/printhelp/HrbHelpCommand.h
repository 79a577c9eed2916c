#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace hrb::app {

// The help commands: the general help (the tool bar's help button and F1)
// and the active genre's help, each a file of the Help folder below the
// program folder shown by the desktop's viewer.
class CHrbHelpCommand final
{
public:
    // Shows a file; false when no viewer took it.
    using Opener = std::function<bool(const QUrl &url)>;

    explicit CHrbHelpCommand(QString programFolder, QWidget *owner = nullptr, Opener open = {});

    // <program folder>/Help/HRB20.CHM
    static QString appHelpPath(const QString &programFolder);
    // <program folder>/Help/Hrb<ID without "_">.chm, the ID's letter case kept.
    static QString genreHelpPath(const QString &programFolder, const QString &moduleId);

    // True when the file was handed to the viewer.
    bool OnAppHelp();
    // Nothing happens without an active module (activeIndex below 0).
    bool OnGenreHelp(int activeIndex, const QString &moduleId);

private:
    bool show(const QString &path);

    QString m_programFolder;
    QPointer<QWidget> m_owner;
    Opener m_open;
};

} // namespace hrb::app
