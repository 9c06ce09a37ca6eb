#include "support/main/PrivateHome.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    const PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
