#pragma once

#include <QString>
#include <QUrl>

// The maker's web services and pages. Any of them may be empty: then there is none, and nothing is sent to it.
struct MakerAddresses {
    // Those of the build options in cmake/Addresses.cmake.
    static MakerAddresses FromBuild();

    QUrl mVersionCheck;
    QUrl mReportUpload;
    QUrl mDownloadPage;
    QUrl mGuide;
    QUrl mContactPage;
    QString mSupportEmail;
};
