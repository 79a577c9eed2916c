#include "print/PreviewWindow.h"

#include "print/DirectPrinter.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace hrb::print {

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
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(m_preview, 1);

    // Qt asks for every page at once; the page procedure finds them in order.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        QPainter painter(printer);
        CHrbDirectPrinter::renderAll(*m_job, printer, &painter, false);
    });
    auto updateButtons = [this] {
        button(Next)->setEnabled(currentPage() < pageCount());
        button(Previous)->setEnabled(currentPage() > 1);
    };
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, updateButtons);
    connect(button(Next), &QPushButton::clicked, this, [this, updateButtons] {
        m_preview->setCurrentPage(currentPage() + 1);
        updateButtons();
    });
    connect(button(Previous), &QPushButton::clicked, this, [this, updateButtons] {
        m_preview->setCurrentPage(currentPage() - 1);
        updateButtons();
    });
    connect(button(ZoomIn), &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(button(ZoomOut), &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(button(Close), &QPushButton::clicked, this, &QWidget::close);
    connect(button(Print), &QPushButton::clicked, this, [this] { printJob(); });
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

int CHrbPreviewWindow::pageCount() const
{
    return m_preview->pageCount();
}

int CHrbPreviewWindow::currentPage() const
{
    return m_preview->currentPage();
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
    m_preview->updatePreview();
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
