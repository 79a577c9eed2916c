#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(hrb::appCaption());
    window.setCentralWidget(new QLabel(QStringLiteral("ドミバ"), &window));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
