#pragma once

#include "foundation/RecoverableException.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <mutex>
#include <string>
#include <system_error>

class FileClaim;

// A per-user folder, or a file in it, could not be made or written: the folder is read-only, belongs to another user
// (after a start with sudo), or a file stands where a folder must be. It comes from outside, so the start ends with
// this message and without a report. `failure` says what could not be done; `folder` is the one to mend.
class DataFolderError : public RecoverableException {
public:
    // Where the folder lies decides the advice. Only the program's own folders are offered to be taken back with chown:
    // above them lie a home, or a system folder, whose owner must stay.
    enum class Place {
        // The folder that could not be made in the user's data folder, which XDG_DATA_HOME can move.
        DataHome,
        // "Brelix LLC" or a folder below it.
        ProgramFolder,
        // A folder of the development tree.
        DevelopmentTree,
    };

    DataFolderError(const std::string& failure, const std::string& folder, Place place, std::error_code reason);
};

// Where everything lives. With an "Analyzers" folder beside the program it is an installation, and the per-user folders
// are made on first use; without one it is a development tree, whose folders lie two levels above the program.
// A per-user folder that cannot be made is a DataFolderError; a development tree without its folders is fatal.
class Environment {
public:
    // Throws DataFolderError while the per-user folders cannot be made; a later call tries again.
    static Environment& Instance();
    // No reference from Instance may be in use. A later Instance makes a new one.
    static void DeleteInstance();

    Environment(const QDir& executableFolder, const QDir& applicationDataFolder);
    ~Environment();

    QDir GetExecutablePath() const { return QDir(mExecutablePath); }
    QDir GetResourcePath() const;
    QDir GetSavedDataPath() const { return QDir(mSavedDataPath); }
    QDir GetErrorsPath() const { return QDir(mErrorsPath); }
    QDir GetSystemErrorsPath() const { return GetErrorsPath(); }
    QDir GetAnalyzerPath() const { return QDir(mAnalyzerPath); }
    QDir GetUploadPath() const { return QDir(); }
    QDir GetDesktopPath() const;

    // The search database of this run, emptied by the first call. It is "SearchDB.db" unless another running copy of
    // the program uses that; then it is the first free one of "SearchDB-2.db", "SearchDB-3.db" and so on. Throws
    // DataFolderError when it cannot be made or emptied.
    QFileInfo GetSearchDBPath();

    // Fatal when the pictures were not built in. Only the program checks this: the libraries run without them.
    void RequireResources() const;

private:
    void UseDevelopmentLayout();
    void UseReleaseLayout(const QDir& applicationDataFolder);

    // Absolute paths, not QDir: its copies share a cache that threads would race on.
    QString mExecutablePath;
    QString mSavedDataPath;
    QString mErrorsPath;
    QString mAnalyzerPath;
    QString mDatabasesPath;
    bool mIsDevelopmentTree = false;

    std::mutex mSearchDBMutex;
    QString mSearchDBPath;
    std::unique_ptr<FileClaim> mSearchDBClaim;
};
