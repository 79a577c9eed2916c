#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The picture shown centred on the screen while the main window is being
// built; it goes 1.5 seconds after it appeared, or later once a main window
// exists.
class CSplashWindow final : public QWidget
{
    Q_OBJECT

public:
    static void EnableSplashScreen(bool enable);
    // Shows the splash unless it is disabled or already up. folder: where
    // "HrbSplash.bmp" is looked for (the program folder by default).
    static void ShowSplashScreen(QWidget *parent, const QString &folder = QString());
    static CSplashWindow *current();
    void HideSplashScreen();

    // The picture: the file beside the program, else our own built-in one.
    static QPixmap loadPicture(const QString &folder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CSplashWindow(const QPixmap &picture, QWidget *parent);
    // Shows the window and waits until it can be seen, then paints it.
    void paintNow();

    QPixmap m_picture;
    QTimer m_timer;
};
