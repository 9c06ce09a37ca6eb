#pragma once

#include <cstdint>

class ApiInterface;
class QWidget;
struct AnalyzerExportOption;

// Asks for a file, has an analyzer of the active set write its results there, and returns when that has ended or was
// cancelled. The user is told why, if no file comes of it. The active session may change meanwhile; `window` must stay.
void ExportAnalyzerResults(QWidget* window, ApiInterface& api, std::uint32_t analyzerIndex,
                           const AnalyzerExportOption& option);
