#include "converter/ConvDialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The system has split the command line already; quotes are gone.
    return hrb::conv::runHrbConv(app.arguments().mid(1));
}
