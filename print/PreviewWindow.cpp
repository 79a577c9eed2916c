/*
 * Shows a print job page by page in a scrolling window and prints the whole job on request. The
 * canvas asks the window for the current page at its own scale. page() returns that page from a
 * short list of recently shown pages, or draws it into an image. Before drawing a chronology page,
 * it lays out the pages ahead of it with findPages so that the page table holds its start. start()
 * must run once after construction: it sets the fitting zoom and draws page 1. Closing or
 * destroying the window enables the main window and shows the calendar again, and this happens
 * only once.
 */
#include "print/PreviewWindow.h"

#include "print/DirectPrinter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace hrb::print {

namespace {

// Far beyond any real job; stops a job whose page procedure never ends.
constexpr int kMaxPages = 5000;
// Each zoom button multiplies or divides the zoom by this factor: two steps in from 1.0 give
// 1.5625. setZoom keeps the result within 0.05 to 8.0.
constexpr double kZoomStep = 1.25;

// Pages kept for going back and forth without drawing them again.
constexpr std::size_t kKeptPages = 8;

} // namespace

// The sheet of paper of the current page on a grey ground, drawn from the
// page's recording at the window's zoom.
class CHrbPreviewWindow::PageCanvas final : public QWidget
{
public:
    explicit PageCanvas(CHrbPreviewWindow *window)
        : m_window(window)
    {
        // paintEvent fills every pixel of the canvas itself, so Qt need not clear it first.
        setAutoFillBackground(false);
    }

    // Screen pixels per printer pixel.
    double scale() const
    {
        const QPrinter &printer = *m_window->m_printer;
        // Example: zoom 1.0, a 96 dpi screen and a 600 dpi printer give 0.16 screen pixels per
        // printer pixel. A printer resolution of 0 is taken as 1, so the division is never by
        // zero.
        return m_window->m_zoom * logicalDpiX() / std::max(1, printer.resolution());
    }
    QSize paperSize() const
    {
        const QPrinter &printer = *m_window->m_printer;
        // The whole sheet including its margins, in printer pixels, then scaled to the screen.
        const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
        return QSize(int(paper.width() * scale()), int(paper.height() * scale()));
    }
    void relayout()
    {
        const QSize paper = paperSize();
        // The canvas is the paper plus kMargin on each side; the scroll area takes its scroll
        // range from this size.
        resize(paper + QSize(2 * kMargin, 2 * kMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect paper(QPoint(kMargin, kMargin), paperSize());
        painter.fillRect(paper, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(paper.adjusted(0, 0, -1, -1));
        // The page is drawn at the same scale as paperSize, so the image fills the sheet. A page
        // past the end gives a null image and leaves the sheet blank.
        const QImage image = m_window->page(m_window->m_current, scale());
        if (!image.isNull())
            painter.drawImage(paper.topLeft(), image);
    }

private:
    static constexpr int kMargin = 10;
    CHrbPreviewWindow *m_window;
};

CHrbPreviewWindow::CHrbPreviewWindow(std::unique_ptr<CHrbPrintJob> job, std::unique_ptr<QPrinter> printer,
    QWidget *mainWindow, QWidget *calendarWindow)
    : m_job(std::move(job))
    , m_printer(std::move(printer))
    , m_mainWindow(mainWindow)
    , m_calendarWindow(calendarWindow)
{
    // Closing deletes the window, which runs the destructor and with it restoreWindows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ドミバ"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    // Command ids are paired with captions. button() looks a button up by its id, so this order
    // only sets the order on the tool bar.
    const std::pair<int, QString> buttons[]
        = {{Print, QStringLiteral("印刷(&P)...")}, {Next, QStringLiteral("次ﾍﾟｰｼﾞ(&N)")},
            {Previous, QStringLiteral("前ﾍﾟｰｼﾞ(&V)")}, {ZoomIn, QStringLiteral("拡大(&I)")},
            {ZoomOut, QStringLiteral("縮小(&O)")}, {Close, QStringLiteral("閉じる(&C)")}};
    for (const auto &[command, caption] : buttons) {
        auto *button = new QPushButton(caption, this);
        button->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(button);
        m_buttons.append({command, button});
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(this);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);

    // Next and Previous go through setCurrentPage, which ignores pages out of range; updateButtons
    // enables the buttons by the same bounds.
    connect(button(Next), &QPushButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(button(Previous), &QPushButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(button(ZoomIn), &QPushButton::clicked, this, [this] { setZoom(m_zoom * kZoomStep); });
    connect(button(ZoomOut), &QPushButton::clicked, this, [this] { setZoom(m_zoom / kZoomStep); });
    connect(button(Close), &QPushButton::clicked, this, &QWidget::close);
    connect(button(Print), &QPushButton::clicked, this, [this] { printJob(); });
    updateButtons();
}

CHrbPreviewWindow::~CHrbPreviewWindow()
{
    // A window deleted without a close event still gives the other windows back; m_restored keeps
    // this to once.
    restoreWindows();
}

QPushButton *CHrbPreviewWindow::button(int command) const
{
    for (const auto &[id, button] : m_buttons) {
        if (id == command)
            return button;
    }
    return nullptr;
}

QWidget *CHrbPreviewWindow::pageView() const
{
    return m_canvas;
}

int CHrbPreviewWindow::pageCount() const
{
    // A catalog's page breaks are known beforehand, one per page, and a catalog counts as at least
    // one page even with none.
    if (m_job->kind == CatalogKind)
        return std::max(1, int(m_job->pages.m_pageBreakRows.size()));
    // Example: after 3 pages are found and another follows, the count is 4; once the last page is
    // found, it is 3.
    return m_found + (m_more ? 1 : 0);
}

void CHrbPreviewWindow::findPages(int p)
{
    // Page starts are found in order; measuring on the printer draws nothing.
    const QSize area = CHrbPrintDC::printableArea(*m_printer);
    // There is no painter, so drawPage only lays the pages out and fills the page table.
    CHrbPrintDC dc(m_printer.get(), area.width(), area.height());
    // The first page is always tried; finding stops at p pages or when the last page found has no
    // successor. kMaxPages ends a job that would report more pages forever.
    while (m_found < p && (m_found == 0 || m_more)) {
        ++m_found;
        m_more = m_job->drawPage(dc, m_pagePainter, m_found, m_table) && m_found < kMaxPages;
    }
}

QImage CHrbPreviewWindow::page(int p, double scale)
{
    // A hit moves to the front, so the page shown longest ago is dropped first. The scale must
    // match exactly, so after a zoom change the page is drawn again.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->page == p && it->scale == scale) {
            Shown kept = std::move(*it);
            m_shown.erase(it);
            m_shown.push_front(std::move(kept));
            return m_shown.front().image;
        }
    }
    // A catalog knows all its pages; a chronology's are found in order.
    if (m_job->kind != CatalogKind)
        findPages(p - 1);
    // After finding, page p is counted through m_more whenever it exists.
    if (p < 1 || p > pageCount())
        return QImage();
    const int resolution = std::max(1, m_printer->resolution());
    const QPageLayout layout = m_printer->pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    // The image covers the whole sheet; drawing is shifted onto the printable area below.
    QImage image(QSize(int(paper.width() * scale), int(paper.height() * scale)), QImage::Format_RGB32);
    // A size too large to allocate gives a null image, which is returned without being kept.
    if (image.isNull())
        return image;
    // The page laid out at the shown size: its resolution is the printer's
    // times the scale.
    const int dotsPerMeter = int(std::lround(resolution * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(paint.left() * scale, paint.top() * scale);
        const QSize area = CHrbPrintDC::printableArea(*m_printer);
        // The page is drawn on the image while text is measured on the printer, so lines and pages
        // end where they do on paper.
        CHrbPrintDC dc(&painter, m_printer.get(), area.width(), area.height());
        // Lines are drawn 0.1 mm wide, so they grow and shrink with the zoom.
        dc.setThinPen(false);
        const bool more = m_job->drawPage(dc, m_pagePainter, p, m_table) && p < kMaxPages;
        // Drawing a page beyond those found also finds it, and records whether another page
        // follows it.
        if (p > m_found) {
            m_found = p;
            m_more = more;
        }
    }
    // Only actual drawing is counted; a kept image is not.
    ++m_renders;
    m_shown.push_front({p, scale, image});
    // At most kKeptPages images are kept; the one shown longest ago goes.
    if (m_shown.size() > kKeptPages)
        m_shown.pop_back();
    return image;
}

void CHrbPreviewWindow::setCurrentPage(int p)
{
    // pageCount reaches at most one page past those found, so Next moves one page at a time.
    if (p < 1 || p > pageCount() || p == m_current)
        return;
    m_current = p;
    // The page is drawn before the repaint, so its successor is known and updateButtons can enable
    // Next.
    page(p, m_canvas->scale());
    // Each new page is shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
    m_canvas->update();
    updateButtons();
}

void CHrbPreviewWindow::updateButtons()
{
    button(Next)->setEnabled(m_current < pageCount());
    button(Previous)->setEnabled(m_current > 1);
}

double CHrbPreviewWindow::fitZoom() const
{
    // The whole page in the window.
    const QSize view = m_scroll->viewport()->size() - QSize(20, 20);
    const QSizeF paper = m_printer->pageLayout().fullRectPixels(m_printer->resolution()).size();
    const double perPixel = double(m_canvas->logicalDpiX()) / std::max(1, m_printer->resolution());
    // Before the window or the paper has a size, the zoom is 1.
    if (paper.isEmpty() || view.isEmpty())
        return 1.0;
    // The smaller of the two ratios fits both the width and the height; the zoom never goes below
    // 0.05.
    return std::max(0.05,
        std::min(view.width() / (paper.width() * perPixel), view.height() / (paper.height() * perPixel)));
}

void CHrbPreviewWindow::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.05, 8.0);
    // Resizing the canvas repaints it at the new scale, which draws the page again unless it is
    // kept at that scale.
    m_canvas->relayout();
}

void CHrbPreviewWindow::start()
{
    if (m_mainWindow) {
        // The preview takes the main window's place on screen, and the main window stays disabled
        // until restoreWindows runs.
        setGeometry(m_mainWindow->geometry());
        m_mainWindow->setEnabled(false);
    } else {
        resize(900, 700);
    }
    if (m_calendarWindow) {
        m_calendarWindow->hide();
        m_calendarWindow->setEnabled(false);
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    raise();
    // Only the first page is drawn now; the others when they are shown.
    setZoom(fitZoom());
    page(1, m_canvas->scale());
    // Page 1 has been drawn, so the count now knows whether a second page follows.
    updateButtons();
}

void CHrbPreviewWindow::printJob()
{
    // The whole job from page 1, whatever page is shown; then the preview ends.
    CHrbDirectPrinter(m_printer.get()).Print(*m_job);
    // Closing deletes the window and gives the other windows back.
    close();
}

void CHrbPreviewWindow::restoreWindows()
{
    if (m_restored)
        return;
    // Set first, so the destructor that runs after closeEvent does nothing again.
    m_restored = true;
    // QPointer makes a window that was already deleted null, so it is skipped.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    if (m_calendarWindow) {
        m_calendarWindow->show();
        m_calendarWindow->setEnabled(true);
    }
}

void CHrbPreviewWindow::closeEvent(QCloseEvent *event)
{
    restoreWindows();
    QWidget::closeEvent(event);
}

} // namespace hrb::print
