#include "app/launcher/Launcher.h"

int main(int argc, char** argv)
{
    return LaunchProgram(argc, argv);
}
