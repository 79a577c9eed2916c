#include <QApplication>

#include <gtest/gtest.h>

// GoogleTest with a QApplication, so logic tests can use widgets, the
// clipboard and the event loop; always headless.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
