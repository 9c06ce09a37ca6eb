// Saving the active session to a file, and making a new one from a file.

#include "core/ApiServer.h"

#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/MemoryGuard.h"
#include "core/files/FileNeedsMemoryError.h"
#include "core/files/FileStreams.h"
#include "core/files/LegacyFileImport.h"
#include "core/files/RestoreSession.h"
#include "core/files/SessionFile.h"
#include "core/files/SessionFileError.h"
#include "core/files/SessionFileSave.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/TriggerSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// Those of the analyzers that have a plug-in.
std::vector<std::string> LabelsOfAvailable(const SessionFileContent& content, const std::vector<std::string>& available)
{
    const std::vector<std::string>& labels = content.mClient.mAnalyzerLabels;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (std::ranges::count(available, content.mAnalyzers.mNames[i]) != 0)
            kept.push_back(labels[i]);
    }
    return kept;
}

// The session of a file in the binary format, or else in the XML one; none for a file of neither. A refusal of memory
// passes on as std::bad_alloc: it says nothing of the file, and the binary archive takes no more than the bytes that
// remain, so a binary file that did not fit is no XML one either.
std::shared_ptr<ServerSession> ReadEitherFormat(std::ifstream& file, ApiClientSettingsPc* pcClient,
                                                SessionFileContent& content)
{
    try {
        content = ReadSessionFile(file, pcClient != nullptr);
        return RestoreSession(content);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        VORSK_LOG("%s", error.what());
        VORSK_LOG("Failed to load Settings + Data");
    }
    try {
        SessionFileError::ThrowUnless(pcClient != nullptr, "only a PC client reads the XML format");
        content = LegacyFileImport::LoadLegacyFile(file);
        return RestoreSession(content);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        VORSK_LOG("%s", error.what());
        VORSK_LOG("Failed to load Legacy File.");
    }
    return nullptr;
}

} // namespace

std::unique_ptr<SessionFileSave> ApiServer::StartSaveFile(const std::string& path, const ApiClientSettings& client)
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    SessionFileError::ThrowUnless(session->mDeviceCollection && !session->mIsCapturing &&
                                      session->mProgressManager->IsTriggered(),
                                  "There is no finished capture to save");

    SessionFileContent content;
    content.mCapture = session->mCaptureSettings;
    content.mClient = dynamic_cast<const ApiClientSettingsPc&>(client);
    content.mProgress = session->mProgressManager->GetRecord();
    content.mConditions = {session->mConditionManager->GetRecord()};
    content.mSamples = session->mDeviceCollection->GetRecord();
    AnalyzersRecord& analyzers = content.mAnalyzers;
    SaveAnalyzers(analyzers.mNames, analyzers.mSettingsTexts, analyzers.mUseSystemDisplayBase, analyzers.mDisplayBases,
                  false);

    // A client that leaves these out must not get a file that is refused.
    content.mClient.mAnalyzerLabels.resize(analyzers.mNames.size());
    if (!content.mClient.mTriggerSetup)
        content.mClient.mTriggerSetup = std::make_shared<TriggerSettings>();

    return std::make_unique<SessionFileSave>(path, std::move(content));
}

void ApiServer::SaveFile(const std::string& path, const ApiClientSettings& client)
{
    const std::unique_ptr<SessionFileSave> save = StartSaveFile(path, client);
    if (save->Wait() != SessionFileSave::State::Succeeded)
        throw SessionFileError(save->GetError());
}

std::uint32_t ApiServer::LoadFile(const std::string& path, FlatCaptureSettings& captureSettings,
                                  ApiClientSettings& client)
{
    auto* pcClient = dynamic_cast<ApiClientSettingsPc*>(&client);
    SessionFileContent content;
    std::shared_ptr<ServerSession> session;
    try {
        std::ifstream file = OpenRegularFile(path);
        session = ReadEitherFormat(file, pcClient, content);
    } catch (const std::bad_alloc& error) {
        VORSK_LOG("The memory ran short while the file was read (%s): %s", error.what(), path.c_str());
        // Whatever was read goes before the figure is taken.
        content = {};
        session.reset();
        std::error_code unknown;
        const std::uintmax_t size = std::filesystem::file_size(path, unknown);
        throw FileNeedsMemoryError(unknown ? 0 : size, MemoryGuard::Instance().GetTakeableBytes());
    }
    if (!session)
        return 0;

    captureSettings = content.mCapture.ToFlatSettings();
    if (pcClient) {
        *pcClient = content.mClient;
        pcClient->mAnalyzerLabels = LabelsOfAvailable(content, GetAvailableAnalyzers());
    }
    ProgressManagerImplementation& progress = *session->mProgressManager;
    const std::uint32_t id = AddSession(std::move(session));
    const AnalyzersRecord& analyzers = content.mAnalyzers;
    LoadAnalyzers(analyzers.mNames, analyzers.mSettingsTexts, analyzers.mUseSystemDisplayBase, analyzers.mDisplayBases);
    // So that a save of the loaded session writes what the file holds.
    progress.RestoreInitialDataFlag(content.mProgress.mInitialProcessedDataAvalible);
    return id;
}
