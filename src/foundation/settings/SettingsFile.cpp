// Loading and saving settings.xml. Boost's archive headers are slow to compile, so only this file has them.

#include "foundation/VorskDebug.h"
#include "foundation/serialization/XmlInputArchive.h"
#include "foundation/settings/Settings.h"
#include "foundation/settings/StoredSettings.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Console.h"

#include <QFile>
#include <QFileInfo>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

constexpr const char* kTopElement = "Settings";
constexpr qint64 kMaxFileSize = 64 << 20;

std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(std::min(file.size(), kMaxFileSize)).toStdString();
}

// Copies every byte, also beyond what the reader takes, so that what the rewrite drops is not lost.
void KeepDamagedCopy(const std::string& path)
{
    const std::string copyPath = path + ".damaged";
    QFile file(QString::fromStdString(path));
    AtomicFileWriter copy(copyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        VORSK_LOG("Unable to keep a copy of the damaged settings file: %s", file.errorString().toUtf8().constData());
        return;
    }
    while (!copy.HasFailed()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        copy.Write(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
    if (file.error() != QFileDevice::NoError)
        VORSK_LOG("Unable to keep a copy of the damaged settings file: %s", file.errorString().toUtf8().constData());
    else if (copy.Commit())
        VORSK_LOG("The damaged settings file is kept as %s", copyPath.c_str());
    else
        VORSK_LOG("Unable to keep a copy of the damaged settings file in %s: %s", copyPath.c_str(),
                  copy.GetErrorText().c_str());
}

} // namespace

std::string StoredSettings::ToXml() const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    {
        // It writes the closing tag as it is destroyed.
        boost::archive::xml_oarchive archive(text);
        Store(archive, kTopElement, *this);
    }
    return std::move(text).str();
}

bool StoredSettings::ReadXml(std::string_view text)
{
    try {
        XmlInputArchive archive(text);
        Store(archive, kTopElement, *this);
        archive.Finish();
        return true;
    } catch (const XmlError& error) {
        if (!text.empty())
            VORSK_LOG("The settings file is damaged: %s", error.what());
        return false;
    }
}

void Settings::Load()
{
    const std::string text = ReadFile(mFilePath);

    std::unique_lock lock(mMutex);
    const bool whole = mStored->ReadXml(text);
    const std::string asRead = mStored->ToXml();
    mStored->Repair();
    const bool sound = whole && mStored->ToXml() == asRead;
    lock.unlock();

    // A missing or empty file holds nothing to lose.
    if (!whole && !text.empty())
        KeepDamagedCopy(mFilePath);
    if (!sound)
        Save();
}

bool Settings::Save()
{
    const std::scoped_lock fileLock(mFileMutex);
    std::unique_lock lock(mMutex);
    const std::string text = mStored->ToXml();
    lock.unlock();

    // Writing waits for the disk twice, and many callers cannot tell whether they have changed anything.
    if (text == ReadFile(mFilePath)) {
        ForgetSaveFailure();
        return true;
    }

    AtomicFileWriter file(mFilePath);
    file.Write(text);
    if (file.Commit()) {
        ForgetSaveFailure();
        return true;
    }
    if (!TellFirstSaveFailure(file.GetErrorText()))
        VORSK_LOG("Unable to save the settings to %s: %s", mFilePath.c_str(), file.GetErrorText().c_str());
    return false;
}

// Nobody reads the log, and every later change would be lost without a word. Once is enough: many saves follow.
bool Settings::TellFirstSaveFailure(const std::string& reason)
{
    constexpr std::chrono::milliseconds kPatience(1000);
    const std::scoped_lock lock(mSaveFailureMutex);
    if (!mSaveFailure.empty())
        return false;
    mSaveFailure = "Vorsk could not save its settings to \"" + mFilePath + "\" (" + reason +
                   "). It runs on, but changes to its settings will be lost when it ends.";
    VORSK_LOG("%s", mSaveFailure.c_str());
    Platform::WriteToConsole(Platform::ConsoleStream::Error, mSaveFailure + '\n', kPatience);
    if (mSaveFailureListener)
        mSaveFailureListener(mSaveFailure);
    return true;
}

// The file holds every change again, so nothing will be lost; a failure after this is told anew.
void Settings::ForgetSaveFailure()
{
    const std::scoped_lock lock(mSaveFailureMutex);
    if (mSaveFailure.empty())
        return;
    mSaveFailure.clear();
    VORSK_LOG("The settings are saved to %s again.", mFilePath.c_str());
    if (mSaveFailureListener)
        mSaveFailureListener({});
}

std::string Settings::GetSaveFailure() const
{
    const std::scoped_lock lock(mSaveFailureMutex);
    return mSaveFailure;
}

void Settings::SetSaveFailureListener(std::function<void(const std::string& text)> listener)
{
    const std::scoped_lock lock(mSaveFailureMutex);
    mSaveFailureListener = std::move(listener);
    if (mSaveFailureListener && !mSaveFailure.empty())
        mSaveFailureListener(mSaveFailure);
}
