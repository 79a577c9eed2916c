#pragma once

#include "print/PagePainter.h"
#include "print/PrintJob.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QPicture;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace hrb::print {

// The preview of one job: its pages as they will be printed, a tool bar of
// six buttons, and the job printed whole through the direct printer. Pages
// are drawn as they are first shown, each once (a chronology's pages are
// found one after the other, and a long catalog shows its first page at
// once). While it is open the main window is disabled and the calendar
// window hidden; both come back when it closes, however it closes. Deletes
// itself.
class CHrbPreviewWindow final : public QWidget
{
public:
    CHrbPreviewWindow(std::unique_ptr<CHrbPrintJob> job, std::unique_ptr<QPrinter> printer,
        QWidget *mainWindow, QWidget *calendarWindow);
    ~CHrbPreviewWindow() override;

    // Disables the main window, hides the calendar, shows the first page.
    void start();

    void printJob();
    // The pages known so far: a catalog's all from the start, a
    // chronology's those shown and, while another follows, one more.
    int pageCount() const;
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    // The pages drawn so far.
    int renderedPages() const { return int(m_rendered.size()); }
    double zoom() const { return m_zoom; }
    QWidget *pageView() const;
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
    class PageCanvas;

    // Page p (from 1) drawn, with every page before it; nullptr past the end.
    const QPicture *page(int p);
    void renderNext();
    void updateButtons();
    void setZoom(double zoom);
    double fitZoom() const;
    void restoreWindows();

    std::unique_ptr<CHrbPrintJob> m_job;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_calendarWindow;
    QScrollArea *m_scroll = nullptr;
    PageCanvas *m_canvas = nullptr;
    QList<QPair<int, QPushButton *>> m_buttons;
    std::vector<std::unique_ptr<QPicture>> m_rendered;
    CHrbPagePainter m_pagePainter;
    PageTable m_table;
    bool m_more = true;
    int m_current = 1;
    double m_zoom = 0; // 0 until the page first fits the window
    bool m_restored = false;
};

} // namespace hrb::print
