#include "foundation/Environment.h"

#include "foundation/OnFirstUse.h"
#include "foundation/VorskDebug.h"
#include "platform/FileClaim.h"
#include "platform/SystemInfo.h"

#include <QStandardPaths>

#include <filesystem>

namespace {

// Reports name the constructor, whichever of its steps fails.
constexpr const char* kConstructor = "Environment::Environment";

QString DevelopmentFolder(const QString& executableFolder, const QString& name)
{
    const QString path = QDir::cleanPath(executableFolder + "/../../" + name);
    if (!QDir(path).exists())
        VorskDebug::Assert(__FILE_NAME__, __LINE__, kConstructor, "Debug Path Failed");
    return path;
}

// `place` is where the folder lies, which decides what the user is told.
QString MakeFolder(const QDir& parent, const QString& name, DataFolderError::Place place)
{
    const QString path = QDir::cleanPath(parent.absoluteFilePath(name));
    std::error_code error;
    std::filesystem::create_directories(path.toStdString(), error);
    if (error) {
        // A folder that could not be made is to be mended itself, not the one above it, which may be a home or "/".
        const QString folder = place == DataFolderError::Place::DataHome ? path : parent.absolutePath();
        throw DataFolderError("make the folder \"" + path.toStdString() + '"', folder.toStdString(), place, error);
    }
    return path;
}

std::string AdviceFor(const std::string& folder, DataFolderError::Place place)
{
    switch (place) {
    case DataFolderError::Place::DataHome:
        // The failure names the folder.
        return "Vorsk keeps its settings in that folder. Make sure that you can make and write it, or set "
               "XDG_DATA_HOME "
               "to a folder that you can write, in which Vorsk then keeps them. Then start Vorsk again.";
    case DataFolderError::Place::ProgramFolder:
        return "The folder \"" + folder +
               "\" must be yours and writable. If another user made it, for example by starting Vorsk with sudo, give "
               "it back to yourself with:\n    sudo chown -R \"$USER\" \"" +
               folder +
               "\"\nOtherwise make it writable, or set XDG_DATA_HOME to a folder that you can write. Then start Vorsk "
               "again.";
    case DataFolderError::Place::DevelopmentTree:
        return "Make the folder \"" + folder + "\" of the development tree writable. Then start Vorsk again.";
    }
    return {};
}

} // namespace

DataFolderError::DataFolderError(const std::string& failure, const std::string& folder, Place place,
                                 std::error_code reason)
    : RecoverableException(VORSK_HERE("Vorsk could not %s (%s).\n\n%s", failure.c_str(), reason.message().c_str(),
                                      AdviceFor(folder, place).c_str()))
{
}

Environment& Environment::Instance()
{
    return OnFirstUse<Environment>::Holder().Get([] {
        const QString program = QString::fromStdString(Platform::GetExecutableFile());
        if (program.isEmpty())
            VorskDebug::Assert(__FILE_NAME__, __LINE__, kConstructor, "GetModuleFileName returned 0");
        return std::make_unique<Environment>(QFileInfo(program).absoluteDir(),
                                             QString::fromStdString(Platform::GetApplicationDataFolder()));
    });
}

void Environment::DeleteInstance()
{
    OnFirstUse<Environment>::Holder().Delete();
}

Environment::Environment(const QDir& executableFolder, const QDir& applicationDataFolder)
    : mExecutablePath(executableFolder.absolutePath()), mAnalyzerPath(executableFolder.absoluteFilePath("Analyzers"))
{
    VORSK_LOG("Current Path: %s", qUtf8Printable(mExecutablePath));
    if (QDir(mAnalyzerPath).exists()) {
        VORSK_LOG("Release Mode; analyzer path is %s", qUtf8Printable(mAnalyzerPath));
        UseReleaseLayout(applicationDataFolder);
    } else {
        VORSK_LOG("Debug Mode; analyzer path is %s", qUtf8Printable(mExecutablePath));
        UseDevelopmentLayout();
    }
    VorskDebug::SetReportPath(mErrorsPath.toStdString());
}

Environment::~Environment() = default;

QDir Environment::GetResourcePath() const
{
    return QDir(":/Resources");
}

QDir Environment::GetDesktopPath() const
{
    // Many Linux set-ups have no desktop folder.
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    return desktop.exists() ? desktop : QDir::home();
}

QFileInfo Environment::GetSearchDBPath()
{
    const std::scoped_lock lock(mSearchDBMutex);
    for (int copy = 1; !mSearchDBClaim || mSearchDBClaim->GetResult() == FileClaim::Result::InUse; ++copy) {
        mSearchDBPath = mDatabasesPath + (copy == 1 ? "/SearchDB.db" : QString("/SearchDB-%1.db").arg(copy));
        mSearchDBClaim = std::make_unique<FileClaim>(mSearchDBPath.toStdString());
    }
    if (mSearchDBClaim->GetResult() == FileClaim::Result::Failed) {
        const std::unique_ptr<FileClaim> failed = std::move(mSearchDBClaim);
        throw DataFolderError("write the file \"" + failed->GetFailedFile() + '"', mSavedDataPath.toStdString(),
                              mIsDevelopmentTree ? DataFolderError::Place::DevelopmentTree
                                                 : DataFolderError::Place::ProgramFolder,
                              failed->GetError());
    }
    return QFileInfo(mSearchDBPath);
}

void Environment::RequireResources() const
{
    const QDir resources = GetResourcePath();
    VORSK_CHECK(resources.exists(), "mResourcePath value is invalid (does not exist) %s",
                qUtf8Printable(resources.path()));
}

void Environment::UseDevelopmentLayout()
{
    mIsDevelopmentTree = true;
    mSavedDataPath = DevelopmentFolder(mExecutablePath, "Settings");
    mErrorsPath = DevelopmentFolder(mExecutablePath, "Errors");
    mAnalyzerPath = DevelopmentFolder(mExecutablePath, "Analyzers");
    mDatabasesPath = DevelopmentFolder(mExecutablePath, "Databases");
}

void Environment::UseReleaseLayout(const QDir& applicationDataFolder)
{
    using Place = DataFolderError::Place;
    const QString maker = MakeFolder(applicationDataFolder, "Brelix LLC", Place::DataHome);
    mSavedDataPath = MakeFolder(maker, "Vorsk", Place::ProgramFolder);
    mErrorsPath = MakeFolder(mSavedDataPath, "Errors", Place::ProgramFolder);
    mDatabasesPath = MakeFolder(mSavedDataPath, "Databases", Place::ProgramFolder);
}
