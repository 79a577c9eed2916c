#pragma once

#include <QTabBar>

// A tab row whose selected tab's label is painted again in bold blue on the
// button face, so the active page stands out.
class CColorTabCtrl : public QTabBar
{
public:
    explicit CColorTabCtrl(QWidget *parent = nullptr);
    ~CColorTabCtrl() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
