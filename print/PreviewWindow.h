#pragma once

#include "print/PagePainter.h"
#include "print/PrintJob.h"

#include <QPointer>
#include <QWidget>

#include <QImage>

#include <deque>
#include <memory>

class QPrinter;
class QPushButton;
class QScrollArea;

namespace hrb::print {

// The preview of one job: its pages as they will be printed, a tool bar of
// six buttons, and the job printed whole through the direct printer. A page
// is drawn when it is shown, at the size it is shown, and kept with the
// last few shown (a long catalog shows its first page at once; a
// chronology's pages are found one after the other as they are shown).
// While it is open the main window is disabled and the calendar window
// hidden; both come back when it closes, however it closes. Deletes itself.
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
    // How often a page was drawn for the screen.
    int renderCount() const { return m_renders; }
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

    // Page p (from 1) as shown at scale (screen pixels per printer pixel);
    // a null image past the last page.
    QImage page(int p, double scale);
    // Lays out the pages up to p that were not found yet (chronology page
    // starts), drawing nothing.
    void findPages(int p);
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
    struct Shown
    {
        int page;
        double scale;
        QImage image;
    };
    std::deque<Shown> m_shown; // the last pages shown, newest first
    CHrbPagePainter m_pagePainter;
    PageTable m_table;
    int m_found = 0; // pages laid out so far
    bool m_more = true; // another page follows the last one found
    int m_renders = 0;
    int m_current = 1;
    double m_zoom = 0; // 0 until the page first fits the window
    bool m_restored = false;
};

} // namespace hrb::print
