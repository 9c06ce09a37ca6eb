#pragma once

#include <QByteArray>

// The multipart bodies that the maker's services take. The services depend on every byte.

inline constexpr char kFormBoundary[] = "---------------------------40913825570261948837150462239";

QByteArray MakeVersionCheckBody(const QByteArray& version, const QByteArray& system, const QByteArray& installationId);

// What would break out of the quoted file name is sent percent-encoded, as browsers do.
QByteArray MakeReportBody(const QByteArray& version, const QByteArray& system, const QByteArray& fileName,
                          const QByteArray& content);
