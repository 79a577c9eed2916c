#include "print/PreviewWindow.h"

#include "print/DirectPrinter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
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
constexpr double kZoomStep = 1.25;

// A recorded page that measures like the printer's page, so texts are laid
// out at the printer's resolution, as on paper.
class PagePicture final : public QPicture
{
public:
    explicit PagePicture(const QPrinter &printer)
        : m_dpiX(printer.logicalDpiX())
        , m_dpiY(printer.logicalDpiY())
        , m_size(printer.pageLayout().paintRectPixels(printer.resolution()).size())
    { }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * std::max(1, m_dpiX));
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * std::max(1, m_dpiY));
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        default:
            return QPicture::metric(m);
        }
    }

private:
    int m_dpiX;
    int m_dpiY;
    QSize m_size;
};

} // namespace

// The sheet of paper of the current page on a grey ground, drawn from the
// page's recording at the window's zoom.
class CHrbPreviewWindow::PageCanvas final : public QWidget
{
public:
    explicit PageCanvas(CHrbPreviewWindow *window)
        : m_window(window)
    {
        setAutoFillBackground(false);
    }

    // Screen pixels per printer pixel.
    double scale() const
    {
        const QPrinter &printer = *m_window->m_printer;
        return m_window->m_zoom * logicalDpiX() / std::max(1, printer.resolution());
    }
    QSize paperSize() const
    {
        const QPrinter &printer = *m_window->m_printer;
        const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
        return QSize(int(paper.width() * scale()), int(paper.height() * scale()));
    }
    void relayout()
    {
        const QSize paper = paperSize();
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
        const QPicture *picture = m_window->page(m_window->m_current);
        if (!picture)
            return;
        const QPrinter &printer = *m_window->m_printer;
        const QPoint offset = printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        painter.scale(scale(), scale());
        painter.translate(offset);
        painter.drawPicture(0, 0, *picture);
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
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ドミバ"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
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
    if (m_job->kind == CatalogKind)
        return std::max(1, int(m_job->pages.m_pageBreakRows.size()));
    return int(m_rendered.size()) + (m_more ? 1 : 0);
}

void CHrbPreviewWindow::renderNext()
{
    const int p = int(m_rendered.size()) + 1;
    auto picture = std::make_unique<PagePicture>(*m_printer);
    {
        const QSize area = CHrbPrintDC::printableArea(*m_printer);
        QPainter painter(picture.get());
        CHrbPrintDC dc(&painter, area.width(), area.height());
        dc.setThinPen(false);
        m_more = m_job->drawPage(dc, m_pagePainter, p, m_table) && p < kMaxPages;
    }
    m_rendered.push_back(std::move(picture));
}

const QPicture *CHrbPreviewWindow::page(int p)
{
    // Pages are found in order: a page is drawn after the one before it.
    while (int(m_rendered.size()) < p && (m_rendered.empty() || m_more))
        renderNext();
    return p >= 1 && p <= int(m_rendered.size()) ? m_rendered[std::size_t(p - 1)].get() : nullptr;
}

void CHrbPreviewWindow::setCurrentPage(int p)
{
    if (p < 1 || p > pageCount() || p == m_current)
        return;
    m_current = p;
    page(p);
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
    if (paper.isEmpty() || view.isEmpty())
        return 1.0;
    return std::max(0.05,
        std::min(view.width() / (paper.width() * perPixel), view.height() / (paper.height() * perPixel)));
}

void CHrbPreviewWindow::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.05, 8.0);
    m_canvas->relayout();
}

void CHrbPreviewWindow::start()
{
    if (m_mainWindow) {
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
    page(1);
    setZoom(fitZoom());
    updateButtons();
}

void CHrbPreviewWindow::printJob()
{
    // The whole job from page 1, whatever page is shown; then the preview ends.
    CHrbDirectPrinter(m_printer.get()).Print(*m_job);
    close();
}

void CHrbPreviewWindow::restoreWindows()
{
    if (m_restored)
        return;
    m_restored = true;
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
