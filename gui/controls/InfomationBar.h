#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

// The bar at the top of the genre area showing the active genre's name in a
// large font, word-wrapped: the bar grows to the wrapped text's height.
class CHrbInfomationBar final : public QWidget
{
public:
    explicit CHrbInfomationBar(QWidget *parent = nullptr);
    ~CHrbInfomationBar() override;

    // An equal text changes nothing (no repaint).
    void SetText(const QString &text);
    QString GetText() const { return m_strText; }
    bool SetTextFont(const QString &face);
    // The picture ":/bitmaps/<nID>.png" of the calling program's resources.
    bool SetBitmap(unsigned int nID);
    void SetBackgroundColor(const QColor &color);
    void SetTextColor(const QColor &color);
    QColor GetBackgroundColor() const { return m_crInfoBack; }
    QColor GetTextColor() const { return m_crInfoText; }
    QFont GetTextFont() const { return m_font; }

    // (32767, height of the wrapped text over the last offered width).
    QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont makeFont(const QString &face) const;
    QRect insideRect(const QRect &rect) const;
    int textHeight(int width) const;

    int m_nAvailWidth = 0;
    QFont m_font;
    QString m_strText = QStringLiteral("\u3000");
    QPixmap m_bitmap;
    QColor m_crInfoBack;
    QColor m_crInfoText;
    QSize m_sizeBitmap = QSize(0, 0);
};
