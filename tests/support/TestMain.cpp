// The main function of every test binary.
#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with a Qt application object (offscreen in CTest), so widget and
// network tests need no set-up of their own.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
