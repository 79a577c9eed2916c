#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn entirely from pictures of the control library's resources:
// up, down and optional focus and disabled pictures, numbered as the bar
// bitmaps are (":/hrbgui/bitmaps/<number>.png").
class CHrbBitmapButton final : public QAbstractButton
{
public:
    explicit CHrbBitmapButton(QWidget *parent = nullptr);

    // 0 = no such picture; false when the up or down picture is missing.
    bool LoadBitmaps(
        unsigned int nUp, unsigned int nDown, unsigned int nFocus = 0, unsigned int nDisabled = 0);
    void SizeToContent();
    QSize sizeHint() const override;

    static QPixmap LoadBitmap(unsigned int nID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_up;
    QPixmap m_down;
    QPixmap m_focus;
    QPixmap m_disabled;
};
