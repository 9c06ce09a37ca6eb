// The program, started as a user starts it, with one more module that ends it as soon as it has drawn its first rows:
// a start can only be timed from outside.

#include "app/launcher/Launcher.h"

int main(int argc, char** argv)
{
    return LaunchProgram(argc, argv, {"liblaunch_probe_ending.so"});
}
