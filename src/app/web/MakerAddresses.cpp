#include "app/web/MakerAddresses.h"

namespace {
#include "Addresses.inc"
} // namespace

MakerAddresses MakerAddresses::FromBuild()
{
    return {.mVersionCheck = QUrl(kVersionCheckUrl),
            .mReportUpload = QUrl(kReportUploadUrl),
            .mDownloadPage = QUrl(kDownloadUrl),
            .mGuide = QUrl(kGuideUrl),
            .mContactPage = QUrl(kContactUrl),
            .mSupportEmail = kSupportEmail};
}
