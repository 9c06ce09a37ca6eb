#include "foundation/Environment.h"

#include "foundation/OnFirstUse.h"
#include "foundation/VorskDebug.h"
#include "platform/FileClaim.h"
#include "platform/SystemInfo.h"

#include <QStandardPaths>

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

QString MakeFolder(const QDir& parent, const QString& name)
{
    const QString path = QDir::cleanPath(parent.absoluteFilePath(name));
    if (!QDir().mkpath(path))
        VorskDebug::Assert(__FILE_NAME__, __LINE__, kConstructor, "unable to create directory %s",
                           qUtf8Printable(path));
    return path;
}

} // namespace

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
    VORSK_CHECK(mSearchDBClaim->GetResult() == FileClaim::Result::Claimed, "Could not create database file");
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
    mSavedDataPath = DevelopmentFolder(mExecutablePath, "Settings");
    mErrorsPath = DevelopmentFolder(mExecutablePath, "Errors");
    mAnalyzerPath = DevelopmentFolder(mExecutablePath, "Analyzers");
    mDatabasesPath = DevelopmentFolder(mExecutablePath, "Databases");
}

void Environment::UseReleaseLayout(const QDir& applicationDataFolder)
{
    mSavedDataPath = MakeFolder(MakeFolder(applicationDataFolder, "Brelix LLC"), "Vorsk");
    mErrorsPath = MakeFolder(mSavedDataPath, "Errors");
    mDatabasesPath = MakeFolder(mSavedDataPath, "Databases");
}
