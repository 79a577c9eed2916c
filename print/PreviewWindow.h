#pragma once

#include "print/PrintJob.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace hrb::print {

// The preview of one job: its pages as they will be printed, a tool bar of
// six buttons, and the job printed whole through the direct printer. While
// it is open the main window is disabled and the calendar window hidden;
// both come back when it closes, however it closes. Deletes itself.
class CHrbPreviewWindow final : public QWidget
{
public:
    CHrbPreviewWindow(std::unique_ptr<CHrbPrintJob> job, std::unique_ptr<QPrinter> printer,
        QWidget *mainWindow, QWidget *calendarWindow);
    ~CHrbPreviewWindow() override;

    // Disables the main window, hides the calendar, shows the first page.
    void start();

    void printJob();
    int pageCount() const;
    int currentPage() const;
    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QPushButton *button(int command) const;

    enum Command {
        Close = 58112,
        Next = 58114,
        Previous = 58115,
        Print = 58116,
        ZoomIn = 58117,
        ZoomOut = 58118
    };

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restoreWindows();

    std::unique_ptr<CHrbPrintJob> m_job;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_calendarWindow;
    QPrintPreviewWidget *m_preview = nullptr;
    QList<QPair<int, QPushButton *>> m_buttons;
    bool m_restored = false;
};

} // namespace hrb::print
