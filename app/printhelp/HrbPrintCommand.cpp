/*
 * Turns the host's callbacks into one print request and passes it to the plug-in's HrbPrint.
 * OnPrint stops early when the card check answers 0 or there are no modules, then gets the entry
 * point from a library loaded once and kept in m_library until destruction, and disables the open
 * calendar around the modal call.
 */
#include "app/printhelp/HrbPrintCommand.h"

#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcPrint, "hrb.app.print")
} // namespace

namespace hrb::app {

CHrbPrintCommand::CHrbPrintCommand(PrintHost host)
    : m_host(std::move(host))
{ }

CHrbPrintCommand::~CHrbPrintCommand()
{
    // Only a load that once succeeded is unloaded; a failed load leaves m_library null.
    if (m_library)
        m_library->unload();
}

QString CHrbPrintCommand::libraryPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("HrbPrn.so"));
}

st_HrbPrintRequest CHrbPrintCommand::buildRequest() const
{
    st_HrbPrintRequest request;
    request.pSplitterWnd = m_host.splitter;
    request.hCalendarWnd = m_host.calendarWindow ? m_host.calendarWindow() : nullptr;
    request.strDataFile = m_host.dataFile;
    request.strPassword = m_host.password;
    // Missing callbacks give a null calendar, a selection of -1 and no modules.
    request.nSelectIndex = m_host.selectedIndex ? m_host.selectedIndex() : -1;
    const QList<PrintModule> modules = m_host.modules ? m_host.modules() : QList<PrintModule>();
    // The five lists stay parallel, one entry per module; hidden modules are listed too and only
    // left out of nShowCount, so two modules with one hidden give two entries each and a count of
    // 1.
    for (const PrintModule &m : modules) {
        if (m.shown)
            ++request.nShowCount;
        request.arrName.append(m.name);
        request.arrID.append(m.id);
        request.arrCatalogSQL.append(m.catalogSQL);
        request.arrChronologySQL.append(m.chronologySQL);
        request.arrChronologyPrintControlSQL.append(m.chronologyPrintControlSQL);
    }
    return request;
}

PFN_HrbPrint CHrbPrintCommand::entryPoint()
{
    if (!m_library) {
        // By full path only: no library search that could reach the current
        // folder or the environment's library path.
        auto library = std::make_unique<QLibrary>(libraryPath(m_host.programFolder));
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        // A failed load keeps nothing, so the next OnPrint tries the load again.
        if (!library->load()) {
            qCInfo(lcPrint) << "print plug-in not loaded:" << library->errorString();
            return nullptr;
        }
        m_library = std::move(library);
    }
    auto entry = reinterpret_cast<PFN_HrbPrint>(m_library->resolve("HrbPrint"));
    if (!entry)
        qCWarning(lcPrint) << "print plug-in has no HrbPrint:" << m_library->errorString();
    return entry;
}

bool CHrbPrintCommand::OnPrint()
{
    if (m_host.changeCheck && m_host.changeCheck() == 0)
        return false;
    st_HrbPrintRequest request = buildRequest();
    // Without modules the library is not even loaded.
    if (request.arrID.isEmpty())
        return false;
    const PFN_HrbPrint print = entryPoint();
    if (!print)
        return false;
    // The calendar is disabled only when one is open and the host can enable it, so it is
    // re-enabled exactly when it was disabled.
    const bool calendar = request.hCalendarWnd && m_host.enableCalendar;
    if (calendar)
        m_host.enableCalendar(false);
    print(&request);
    if (calendar)
        m_host.enableCalendar(true);
    return true;
}

} // namespace hrb::app
