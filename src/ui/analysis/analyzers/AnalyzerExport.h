#pragma once

#include <cstdint>
#include <string>

class ApiInterface;
class QWidget;
struct AnalyzerExportOption;

// Has an analyzer of the active session write its results, in its radix, behind a progress dialog. Returns whether the
// file was written. The user is told why an export failed; without results none is started.
bool RunAnalyzerExport(ApiInterface& api, std::uint32_t analyzerIndex, std::uint32_t optionId, const std::string& path);

// The same for a file that the user is asked for, with an explanation if there is nothing to export. The active session
// may change meanwhile; `window` must stay.
void ExportAnalyzerResults(QWidget* window, ApiInterface& api, std::uint32_t analyzerIndex,
                           const AnalyzerExportOption& option);
