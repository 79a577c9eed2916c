#include "converter/CommandLine.h"
#include "converter/ConvDialogs.h"
#include "converter/ConvPaths.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The system has split the command line already; quotes are gone.
    CHrbCommandLine commandLine;
    commandLine.SetTokens(app.arguments().mid(1));
    const hrb::conv::Options options = hrb::conv::readOptions(commandLine.Tokens());
    const hrb::conv::SourceFactory source
        = [] { return std::make_unique<hrb::conv::FileSource>(hrb::conv::databasePassword()); };
    if (options.setup)
        return hrb::conv::StartConversion(options.input, options.outputFolder, nullptr, source) ? 0 : 1;
    hrb::conv::CHrbConvDlg dialog(options.input, options.outputFolder, source);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
