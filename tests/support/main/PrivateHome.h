#pragma once

#include <filesystem>

// A home folder for this process and its children alone, so that nothing touches the user's own data.
// It also keeps Qt off the user's display. The folder goes when this object does.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::filesystem::path mFolder; // Empty in a child, which shares its parent's home.
};
