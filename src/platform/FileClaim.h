#pragma once

#include <string>

// Makes a scratch file this object's own among all running copies of the program, and empties it. The claim ends with
// the object or with the process, however that ends.
class FileClaim {
public:
    enum class Result { Claimed, InUse, Failed };

    explicit FileClaim(const std::string& path);
    ~FileClaim();
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    Result GetResult() const { return mResult; }

private:
    int mLockFile;
    Result mResult = Result::Failed;
};
