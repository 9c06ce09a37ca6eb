#pragma once

#include <string>
#include <system_error>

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
    // After a failure: the file that could not be made or written, and the system's reason.
    const std::string& GetFailedFile() const { return mFailedFile; }
    std::error_code GetError() const { return mError; }

private:
    void Fail(int error, std::string file);

    int mLockFile;
    Result mResult = Result::Failed;
    std::string mFailedFile;
    std::error_code mError;
};
